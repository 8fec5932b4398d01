// The follow-up marks over real user defaults: in memory, and over an INI file read back by a
// second store.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"

namespace ps = platform::services;
namespace ui = platform::ui;
using skorvel::SessionFollowUpStore;

namespace {

const std::string kKey(SessionFollowUpStore::defaultsKey);

// Each call creates its own empty store, so marks cannot leak from one test into the next.
ps::UserDefaults memoryDefaults() { return ps::UserDefaults(std::make_unique<ps::InMemoryDefaultsStore>()); }

// Counts the notifications of the store's ids to one reader.
struct Reader {
  std::shared_ptr<ui::ObservationSubscriber> subscriber = std::make_shared<ui::ObservationSubscriber>();
  int changes = 0;
  explicit Reader(const SessionFollowUpStore& store) {
    // The callback holds this object's address, so a Reader must not be copied or moved while its
    // subscriber can still be notified.
    subscriber->onChange = [this] { ++changes; };
    // Reading the ids while the scope is open is what subscribes the reader. The scope needs a
    // name: an unnamed temporary would end before the read, and no change would be counted.
    ui::ObservationRegistrar::Scope scope(subscriber);
    (void)store.traceIDs.get();
  }
};

TEST(SessionFollowUpStore, FreshDefaultsHaveNoMarksAndNoKey) {
  auto defaults = memoryDefaults();
  SessionFollowUpStore store(defaults);
  EXPECT_TRUE(store.traceIDs.get().empty());
  // Creating a store reads the defaults but does not write to them; the key appears with the first
  // setMarked.
  EXPECT_FALSE(defaults.object(kKey).has_value());
}

TEST(SessionFollowUpStore, MarksAreStoredSortedUnderOneKey) {
  auto defaults = memoryDefaults();
  SessionFollowUpStore store(defaults);
  // The marks are set out of order so that the stored array shows the sorting.
  for (const char* id : {"b", "a", "c"}) store.setMarked(true, id);
  EXPECT_EQ(defaults.stringArrayForKey(kKey), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(store.isMarked("a"));
  store.setMarked(false, "b");
  EXPECT_EQ(defaults.stringArrayForKey(kKey), (std::vector<std::string>{"a", "c"}));
  EXPECT_FALSE(store.isMarked("b"));
  // An id never becomes a key of its own.
  EXPECT_FALSE(defaults.object("a").has_value());
}

TEST(SessionFollowUpStore, StoredDuplicatesLoadAsOneMarkAndAreWrittenBackOnce) {
  auto defaults = memoryDefaults();
  defaults.set(kKey, std::vector<std::string>{"x", "x", "w"});
  SessionFollowUpStore store(defaults);
  EXPECT_EQ(store.traceIDs.get(), (std::set<std::string>{"w", "x"}));
  // Removing an id that is not marked leaves the set as it is but still writes it. That is how the
  // stored x, x, w turns into w, x; loading alone does not repair the array.
  store.setMarked(false, "absent");
  EXPECT_EQ(defaults.stringArrayForKey(kKey), (std::vector<std::string>{"w", "x"}));
}

TEST(SessionFollowUpStore, AValueOfAnotherTypeStartsEmptyAndIsOverwritten) {
  // A string, an integer and a bool stand where an array is expected. The string with a comma must
  // not be split into two marks.
  for (ps::DefaultsValue wrong : {ps::DefaultsValue(std::string("a,b")), ps::DefaultsValue(std::int64_t{3}), ps::DefaultsValue(true)}) {
    auto defaults = memoryDefaults();
    defaults.set(kKey, wrong);
    SessionFollowUpStore store(defaults);
    EXPECT_TRUE(store.traceIDs.get().empty());
    store.setMarked(true, "t1");
    EXPECT_EQ(defaults.stringArrayForKey(kKey), (std::vector<std::string>{"t1"}));
  }
}

TEST(SessionFollowUpStore, ARepeatedMarkNotifiesAndRewrites) {
  auto defaults = memoryDefaults();
  SessionFollowUpStore store(defaults);
  store.setMarked(true, "t1");
  // Removing the key behind the store's back makes the rewrite visible; otherwise the array from
  // the first mark would satisfy the last check even if nothing was written.
  defaults.removeObject(kKey);
  // The reader is created after the first mark, so it counts just the repeated one.
  Reader reader(store);
  store.setMarked(true, "t1");
  EXPECT_EQ(reader.changes, 1);
  EXPECT_EQ(defaults.stringArrayForKey(kKey), (std::vector<std::string>{"t1"}));
}

TEST(SessionFollowUpStore, AssigningTheSameSetDoesNotNotify) {
  auto defaults = memoryDefaults();
  SessionFollowUpStore store(defaults);
  store.setMarked(true, "t1");
  Reader reader(store);
  // Assigning an equal set directly is silent, whereas setMarked notifies even when the mark is
  // already there.
  store.traceIDs.set({"t1"});
  EXPECT_EQ(reader.changes, 0);
  store.traceIDs.set({"t1", "t2"});
  EXPECT_EQ(reader.changes, 1);
  // Writing the property leaves the defaults alone.
  EXPECT_EQ(defaults.stringArrayForKey(kKey), (std::vector<std::string>{"t1"}));
}

TEST(SessionFollowUpStore, ASecondStoreOnTheSameIniFileReadsTheMarks) {
  namespace fs = std::filesystem;
  // The random suffix keeps test runs at the same time from sharing a folder.
  const fs::path folder = fs::temp_directory_path() / fmt::format("follow-up-{}", std::random_device{}());
  fs::create_directories(folder);
  const fs::path file = folder / "UserDefaults.ini";
  {
    // The inner block destroys the first store and its defaults before the file is opened again,
    // so the marks below must come from the file and not from memory.
    ps::UserDefaults defaults(std::make_unique<ps::IniDefaultsStore>(file));
    SessionFollowUpStore store(defaults);
    store.setMarked(true, "1700000000000-00000000000000000000000000000abc");
    store.setMarked(true, "a-b");
  }
  {
    ps::UserDefaults defaults(std::make_unique<ps::IniDefaultsStore>(file));
    SessionFollowUpStore store(defaults);
    EXPECT_EQ(store.traceIDs.get(),
              (std::set<std::string>{"1700000000000-00000000000000000000000000000abc", "a-b"}));
  }
  std::error_code ignored;
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // fail the test.
  fs::remove_all(folder, ignored);
}

}  // namespace
