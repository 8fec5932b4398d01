/*
 * Exercises UserDefaults, a typed key and value front, over stores that live in memory, in an ini
 * file or as an overlay on another store. Tests of persistence write through one object and read
 * through a second one opened on the same path, so what they check has come from the file and not
 * from the first object's memory. Registered defaults belong to the object that registered them
 * and show wherever the store has no value. The coercion tests mostly call the static conversion
 * functions directly, with no store involved.
 */
#include "Platform/Services/UserDefaults.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::services;

namespace {
UserDefaults inMemory() { return UserDefaults(std::make_unique<InMemoryDefaultsStore>()); }
}  // namespace

TEST(UserDefaultsTests, RegisteredValuesShowUntilOverwrittenAndAreNotPersisted) {
    TemporaryFolder folder;
    const auto file = folder / "defaults.ini";
    {
        UserDefaults defaults(std::make_unique<IniDefaultsStore>(file));
        // Both keys start as registered only. The port is then overwritten, 4318 to 9000, and the
        // flag is left alone, so after reopening one must be there and the other must not.
        defaults.registerDefaults({{"skorvel.otlpReceiverPort", std::int64_t{4318}}, {"skorvel.flag", true}});
        EXPECT_EQ(defaults.integerForKey("skorvel.otlpReceiverPort"), 4318);
        EXPECT_TRUE(defaults.boolForKey("skorvel.flag"));
        EXPECT_FALSE(defaults.isPersisted("skorvel.otlpReceiverPort"));
        defaults.set("skorvel.otlpReceiverPort", 9000);
        EXPECT_TRUE(defaults.isPersisted("skorvel.otlpReceiverPort"));
        EXPECT_EQ(defaults.integerForKey("skorvel.otlpReceiverPort"), 9000);
        defaults.synchronize();
    }
    UserDefaults reopened(std::make_unique<IniDefaultsStore>(file));
    EXPECT_EQ(reopened.integerForKey("skorvel.otlpReceiverPort"), 9000);
    // This object registers nothing, so a value here could only have come from the file. The raw
    // text is searched as well, in case the key was written but not read back.
    EXPECT_FALSE(reopened.object("skorvel.flag").has_value());
    const std::string contents = TemporaryFolder::readText(file);
    EXPECT_EQ(contents.find("skorvel.flag"), std::string::npos);
}

// As the application ends the store lets go of its file object; reads and writes go on, each
// through the file.
TEST(UserDefaultsTests, AClosedStoreStillReadsAndWritesTheFile) {
    TemporaryFolder folder;
    const auto file = folder / "defaults.ini";
    auto store = std::make_unique<IniDefaultsStore>(file);
    // The raw pointer is taken before the store is moved into the overlay, and is usable only
    // while defaults, which now owns the chain, is alive. It shows that closeStore reaches through
    // the overlay to the ini store.
    IniDefaultsStore* ini = store.get();
    UserDefaults defaults(std::make_unique<OverlayDefaultsStore>(std::move(store)));
    defaults.closeStore();
    EXPECT_FALSE(ini->isOpen());
    {
        // The port is written by another object after the close, so reading 9000 below proves that
        // a closed store goes back to the file and doesn't answer from what it had loaded.
        UserDefaults writer(std::make_unique<IniDefaultsStore>(file));
        writer.set("skorvel.port", 9000);
    }
    EXPECT_EQ(defaults.integerForKey("skorvel.port"), 9000);
    // These calls bypass the overlay and change the file through the closed store, which must not
    // become open again by doing so.
    ini->setValue("skorvel.mode", DefaultsValue(std::string("graph")));
    ini->remove("skorvel.port");
    EXPECT_FALSE(ini->isOpen());
    UserDefaults reopened(std::make_unique<IniDefaultsStore>(file));
    EXPECT_EQ(reopened.stringForKey("skorvel.mode"), "graph");
    EXPECT_FALSE(reopened.object("skorvel.port").has_value());
}

TEST(UserDefaultsTests, RemovingFallsBackToTheRegisteredValue) {
    auto defaults = inMemory();
    defaults.registerDefaults({{"mode", std::string("graph")}});
    defaults.set("mode", "outline");
    EXPECT_EQ(defaults.stringForKey("mode"), "outline");
    // Removal drops only the stored "outline"; the registered "graph" lies beneath it and shows
    // again, while isPersisted looks past registered values and says no.
    defaults.removeObject("mode");
    EXPECT_EQ(defaults.stringForKey("mode"), "graph");
    EXPECT_FALSE(defaults.isPersisted("mode"));
}

TEST(UserDefaultsTests, EveryTypeRoundTripsThroughTheIniFile) {
    TemporaryFolder folder;
    const auto file = folder / "types.ini";
    // The items try the list encoding: one holds a comma and a blank, which must not split it, and
    // the last is empty and must not be dropped.
    const std::vector<std::string> endpoints{"http://localhost:4319/v1/traces", "a, b", ""};
    {
        UserDefaults defaults(std::make_unique<IniDefaultsStore>(file));
        defaults.set("b", true);
        // This number doesn't fit in 32 bits, and 0.1 below has no exact binary form, so it must
        // be written with enough digits to read back as the same double.
        defaults.set("i", DefaultsValue(std::int64_t{-12345678901234}));
        defaults.set("d", DefaultsValue(0.1));
        // Text that looks as if it began with a type mark must come back whole and still be a
        // string.
        defaults.set("s", "b:not a tag, just text");
        defaults.set("e", "");
        defaults.set("a", DefaultsValue(endpoints));
        defaults.set("NSWindow Frame ZolvaViewer.MainWindow.LinearDefault", "0 0 800 600");
        defaults.synchronize();
    }
    UserDefaults defaults(std::make_unique<IniDefaultsStore>(file));
    // Comparing whole DefaultsValue objects checks the type held as well as the value; boolForKey
    // would also accept a number or a string that converts to true.
    EXPECT_EQ(defaults.object("b"), DefaultsValue(true));
    EXPECT_EQ(defaults.object("i"), DefaultsValue(std::int64_t{-12345678901234}));
    EXPECT_EQ(defaults.object("d"), DefaultsValue(0.1));
    EXPECT_EQ(defaults.object("s"), DefaultsValue(std::string("b:not a tag, just text")));
    EXPECT_EQ(defaults.object("e"), DefaultsValue(std::string()));
    EXPECT_EQ(defaults.stringArrayForKey("a"), endpoints);
    EXPECT_EQ(defaults.stringForKey("NSWindow Frame ZolvaViewer.MainWindow.LinearDefault"), "0 0 800 600");
}

struct BoolCase {
    DefaultsValue value;
    bool expected;
};

TEST(UserDefaultsTests, BooleanCoercion) {
    // Numbers are true unless zero, so 0.5 isn't cut to 0 first. In strings, leading blanks and
    // zeros are passed over and case is ignored: "  y" and "007" are true, "000" is false. Other
    // words, empty text and arrays are false.
    const BoolCase cases[] = {
        {true, true},           {false, false},           {std::int64_t{0}, false}, {std::int64_t{2}, true},
        {0.0, false},           {0.5, true},              {std::string("1"), true}, {std::string("0"), false},
        {std::string("true"), true}, {std::string("TRUE"), true}, {std::string("yes"), true},
        {std::string("YES"), true},  {std::string("no"), false},  {std::string("false"), false},
        {std::string(""), false},    {std::string("  y"), true},  {std::string("007"), true},
        {std::string("000"), false}, {std::string("maybe"), false},
        {std::vector<std::string>{"true"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserDefaults::boolFromValue(c.value), c.expected)
            << (std::holds_alternative<std::string>(c.value) ? std::get<std::string>(c.value) : "non-string");
    }
}

TEST(UserDefaultsTests, IntegerCoercion) {
    EXPECT_EQ(UserDefaults::integerFromValue(std::string("42")), 42);
    EXPECT_EQ(UserDefaults::integerFromValue(std::string("  -17")), -17);
    EXPECT_EQ(UserDefaults::integerFromValue(std::string("12abc")), 12);
    // Parsing stops at the first character that can't continue a whole number, so "3.9" gives 3
    // and "12abc" gives 12; with no digits at all the result is 0.
    EXPECT_EQ(UserDefaults::integerFromValue(std::string("3.9")), 3);
    EXPECT_EQ(UserDefaults::integerFromValue(std::string("abc")), 0);
    // About 1e20 is beyond the 64-bit maximum of roughly 9.2e18, so the result stays at that
    // maximum and doesn't wrap.
    EXPECT_EQ(UserDefaults::integerFromValue(std::string("99999999999999999999")),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(UserDefaults::integerFromValue(3.99), 3);
    // Casting NaN to an integer is undefined in C++, so the conversion has to catch it first.
    EXPECT_EQ(UserDefaults::integerFromValue(std::nan("")), 0);
    EXPECT_EQ(UserDefaults::integerFromValue(true), 1);
    auto defaults = inMemory();
    EXPECT_EQ(defaults.integerForKey("missing"), 0);
}

TEST(UserDefaultsTests, DoubleAndStringCoercion) {
    EXPECT_DOUBLE_EQ(UserDefaults::doubleFromValue(std::string("1.5")), 1.5);
    // The leading blank and the plus sign are accepted, 2.5e1 is read as 25, and the x ends the
    // number without spoiling it.
    EXPECT_DOUBLE_EQ(UserDefaults::doubleFromValue(std::string(" +2.5e1x")), 25.0);
    EXPECT_DOUBLE_EQ(UserDefaults::doubleFromValue(std::string("x")), 0.0);
    EXPECT_DOUBLE_EQ(UserDefaults::doubleFromValue(std::int64_t{3}), 3.0);
    EXPECT_EQ(UserDefaults::stringFromValue(std::int64_t{4318}), "4318");
    EXPECT_EQ(UserDefaults::stringFromValue(1.5), "1.5");
    EXPECT_EQ(UserDefaults::stringFromValue(true), "1");
    EXPECT_EQ(UserDefaults::stringFromValue(std::vector<std::string>{"x"}), std::nullopt);
    auto defaults = inMemory();
    // The port is stored as a string and converted on reading, but a lone string isn't wrapped
    // into an array of one.
    defaults.set("port", "4318");
    EXPECT_EQ(defaults.integerForKey("port"), 4318);
    EXPECT_EQ(defaults.stringArrayForKey("port"), std::nullopt);
}

TEST(UserDefaultsTests, UnreadableIniFileReadsAsEmpty) {
    TemporaryFolder folder;
    const auto file = folder / "broken.ini";
    // The section header is never closed and a control byte sits in a key, yet opening must
    // succeed and leave the registered 1 showing.
    TemporaryFolder::writeText(file, "[General\nthis is = not\x01 valid = at all\n");
    UserDefaults defaults(std::make_unique<IniDefaultsStore>(file));
    defaults.registerDefaults({{"k", std::int64_t{1}}});
    EXPECT_EQ(defaults.integerForKey("k"), 1);
}

TEST(UserDefaultsTests, WritesReachTheFileWithoutSynchronize) {
    TemporaryFolder folder;
    const auto file = folder / "now.ini";
    UserDefaults writer(std::make_unique<IniDefaultsStore>(file));
    writer.set("skorvel.watchTracesDirectory", true);
    // The writer is still alive and was never synchronized, so neither its destructor nor a flush
    // can have put the value in the file.
    UserDefaults reader(std::make_unique<IniDefaultsStore>(file));
    EXPECT_TRUE(reader.boolForKey("skorvel.watchTracesDirectory"));
    EXPECT_TRUE(reader.isPersisted("skorvel.watchTracesDirectory"));
}

TEST(UserDefaultsTests, ChangesKeptInMemoryNeverReachTheFile) {
    TemporaryFolder folder;
    const auto file = folder / "defaults.ini";
    {
        UserDefaults defaults(std::make_unique<IniDefaultsStore>(file));
        defaults.set("kept", "before");
        defaults.set("gone", 1);
        defaults.synchronize();
    }
    {
        UserDefaults defaults(std::make_unique<IniDefaultsStore>(file));
        defaults.registerDefaults({{"gone", std::int64_t{7}}});
        defaults.keepChangesInMemory();
        defaults.keepChangesInMemory();  // a second call changes nothing
        EXPECT_EQ(defaults.stringForKey("kept"), "before");
        defaults.set("kept", "after");
        defaults.set("new", true);
        defaults.removeObject("gone");
        EXPECT_EQ(defaults.stringForKey("kept"), "after");
        EXPECT_TRUE(defaults.boolForKey("new"));
        // A removal here hides the file's value and shows the registered one.
        EXPECT_EQ(defaults.integerForKey("gone"), 7);
        EXPECT_FALSE(defaults.isPersisted("gone"));
        // Even an explicit synchronize must not carry the overlaid changes down; the file still
        // holds "before" and 1, and has no "new".
        defaults.synchronize();
    }
    UserDefaults reopened(std::make_unique<IniDefaultsStore>(file));
    EXPECT_EQ(reopened.stringForKey("kept"), "before");
    EXPECT_EQ(reopened.integerForKey("gone"), 1);
    EXPECT_FALSE(reopened.object("new").has_value());
}
