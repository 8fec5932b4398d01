/*
 * Fixes the text forms, sort keys and equality of attribute values, and the ordering and lookup of
 * the attribute sets built from them. A value's stableSortKey() decides where it stands among
 * entries with the same key, so the set tests rest on the value tests. Lookup, the map view and
 * set equality then work on that sorted sequence. Keys and texts compare by canonical equivalence,
 * not by bytes.
 */
#include "ZolvaTraceKit/AttributeValue.h"
#include "ZolvaTraceKit/Attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zolva::tracekit;
using V = AttributeValue;

TEST(AttributeValueTests, TextForms) {
    EXPECT_EQ(V::array({V::string("a"), V::integer(1), V::null()}).description(), "[a,1,null]");
    EXPECT_EQ(V::kvlist({Attribute("x", V::array({V::integer(1), V::integer(2)})), Attribute("y", V::boolean(true))})
                  .description(),
              "{x=[1,2],y=true}");
    EXPECT_EQ(V::bytes({0x0a, 0xff}).description(), "0aff");
    EXPECT_EQ(V::bytes({}).description(), "");
    EXPECT_EQ(V::array({}).description(), "[]");
    EXPECT_EQ(V::kvlist({}).description(), "{}");
    // Whole numbers keep a ".0", so floating 1 prints "1.0" and can be told from integer 1. Very
    // large and very small magnitudes switch to exponent form, and the sign of negative zero is
    // kept.
    EXPECT_EQ(V::floating(1).description(), "1.0");
    EXPECT_EQ(V::floating(1e20).description(), "1e+20");
    EXPECT_EQ(V::floating(0.00001).description(), "1e-05");
    EXPECT_EQ(V::floating(-0.0).description(), "-0.0");
    EXPECT_EQ(V::floating(std::nan("")).description(), "nan");
    EXPECT_EQ(V::integer(-42).description(), "-42");
    EXPECT_EQ(V::string("a b").description(), "a b");
    // Not meant for parsing back: these two print alike.
    EXPECT_EQ(V::array({V::string("a,b")}).description(), V::array({V::string("a"), V::string("b")}).description());
}

TEST(AttributeValueTests, SortKeys) {
    EXPECT_EQ(V::array({V::string("a"), V::integer(1)}).stableSortKey(), "a:[s:a,i:1]");
    // A kvlist contributes only its keys to the sort key, while an array spells out the tagged key
    // of each element. Two kvlists with the same keys and different values therefore tie.
    EXPECT_EQ(V::kvlist({Attribute("x", V::integer(1)), Attribute("y", V::string("q"))}).stableSortKey(), "k:[x,y]");
    EXPECT_EQ(V::null().stableSortKey(), "n:");
    EXPECT_EQ(V::bytes({0x0a, 0xff}).stableSortKey(), "x:0aff");
    EXPECT_EQ(V::boolean(false).stableSortKey(), "b:false");
    EXPECT_EQ(V::floating(0.5).stableSortKey(), "d:0.5");
}

TEST(AttributeValueTests, StringValueOnlyForTexts) {
    EXPECT_FALSE(V::integer(5).stringValue());
    EXPECT_EQ(V::string("5").stringValue(), "5");
}

TEST(AttributeValueTests, Equality) {
    // The first text holds é as one code point, the second as e plus a combining acute accent.
    // They differ in bytes but are canonically equivalent, so the hash must be taken from a form
    // that is common to both.
    EXPECT_EQ(V::string("caf\u00e9"), V::string("cafe\u0301"));
    EXPECT_EQ(V::string("caf\u00e9").hash(), V::string("cafe\u0301").hash());
    EXPECT_NE(V::floating(std::nan("")), V::floating(std::nan("")));
    // The zeros print differently, "0.0" against "-0.0", but are equal. The hash therefore can't
    // be built from the description or the raw bits.
    EXPECT_EQ(V::floating(0.0), V::floating(-0.0));
    EXPECT_EQ(V::floating(0.0).hash(), V::floating(-0.0).hash());
    // Kind is part of equality: no numeric conversion takes place between integer and floating.
    EXPECT_NE(V::integer(1), V::floating(1.0));
    EXPECT_NE(V::bytes({1}), V::bytes({1, 0}));
    EXPECT_EQ(V::null(), V::null());
    EXPECT_NE(V::array({V::integer(1)}), V::array({V::integer(1), V::integer(1)}));
    EXPECT_EQ(V::kvlist({Attribute("", V::null())}), V::kvlist({Attribute("", V::null())}));
}

TEST(AttributesTests, CanonicalOrderByKeyThenSortKey) {
    Attributes set({Attribute("b", V::integer(1)), Attribute("a", V::integer(2))});
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set.items()[0].key, "a");
    EXPECT_EQ(set.items()[1].key, "b");

    // Under one key kinds order by tag letter: array, bool, double, int, kvlist, null, string, bytes.
    Attributes kinds({Attribute("k", V::bytes({1})), Attribute("k", V::string("s")), Attribute("k", V::null()),
                      Attribute("k", V::kvlist({})), Attribute("k", V::integer(1)), Attribute("k", V::floating(1)),
                      Attribute("k", V::boolean(true)), Attribute("k", V::array({}))});
    std::vector<V::Kind> order;
    for (const auto& [key, value] : kinds) order.push_back(value.kind());
    EXPECT_EQ(order, (std::vector<V::Kind>{V::Kind::array, V::Kind::boolean, V::Kind::floating, V::Kind::integer,
                                           V::Kind::kvlist, V::Kind::null, V::Kind::string, V::Kind::bytes}));
}

TEST(AttributesTests, EmptySet) {
    Attributes empty(std::vector<Attribute>{});
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(empty["a"]);
    EXPECT_FALSE(empty.string("a"));
    EXPECT_TRUE(empty.byKey().empty());
}

TEST(AttributesTests, FromMapIgnoresIterationOrder) {
    AttributeMap map;
    map.emplace("b", V::boolean(true));
    map.emplace("a", V::string("x"));
    Attributes set(map);
    // "b" went into the map first, but the set sorts by key, so neither insertion nor hash order
    // shows in items().
    EXPECT_EQ(set.items()[0].key, "a");
    EXPECT_EQ(set.string("a"), "x");
    EXPECT_EQ(set["b"], V::boolean(true));
}

TEST(AttributesTests, RepeatedKeysLookupAndMapView) {
    Attributes two({Attribute("k", V::integer(10)), Attribute("k", V::integer(9))});
    EXPECT_EQ(two.items()[0].value, V::integer(10));  // i:10 sorts before i:9
    // With repeated keys, lookup and map view follow different rules. The sorted values are 10, 9
    // here and 1, 2, 3 below. The subscript gives the entry at index 1 both times (9, then 2),
    // while byKey() keeps the last one (9, then 3). Code that needs all the values of a key has to
    // walk items().
    EXPECT_EQ(two["k"], V::integer(9));
    EXPECT_EQ(two.byKey().at("k"), V::integer(9));

    Attributes three({Attribute("k", V::integer(3)), Attribute("k", V::integer(1)), Attribute("k", V::integer(2))});
    EXPECT_EQ(three.items()[0].value, V::integer(1));
    EXPECT_EQ(three["k"], V::integer(2));
    EXPECT_EQ(three.byKey().at("k"), V::integer(3));

    Attributes mixed({Attribute("k", V::string("x")), Attribute("k", V::integer(5))});
    EXPECT_EQ(mixed.items()[0].value, V::integer(5));
    // Sorting puts i:5 before s:x, so the string is the second entry, and string() still finds it.
    // With an integer alone it gives nothing and doesn't convert the number to text.
    EXPECT_EQ(mixed.string("k"), "x");
    Attributes onlyInt({Attribute("k", V::integer(5))});
    EXPECT_FALSE(onlyInt.string("k"));
}

TEST(AttributesTests, EqualSortKeysKeepInputOrder) {
    // Both values have the sort key "k:[x]", so only a stable sort keeps them in input order. Set
    // equality goes by position, which makes ab and ba unequal although they hold the same
    // entries.
    Attribute first("k", V::kvlist({Attribute("x", V::integer(1))}));
    Attribute second("k", V::kvlist({Attribute("x", V::integer(2))}));
    Attributes ab({first, second});
    Attributes ba({second, first});
    EXPECT_EQ(ab.items()[0], first);
    EXPECT_EQ(ba.items()[0], second);
    EXPECT_NE(ab, ba);
}

TEST(AttributesTests, NaNMakesASetUnequalToItself) {
    Attributes set({Attribute("d", V::floating(std::numeric_limits<double>::quiet_NaN()))});
    Attributes copy = set;
    // Equality has to reach the NaN itself. A shortcut that took a copy as equal because it came
    // from the same set would break this.
    EXPECT_NE(set, copy);
}

TEST(AttributesTests, KeysCompareCanonically) {
    Attributes set({Attribute("caf\u00e9", V::integer(1)), Attribute("cafa", V::integer(2))});
    // The lookup uses the decomposed spelling of a key stored precomposed. Searching must use the
    // same canonical comparison as sorting, or the entry would be missed; the map view follows the
    // same rule.
    EXPECT_EQ(set["cafe\u0301"], V::integer(1));
    EXPECT_EQ(set.items()[0].key, "cafa");
    EXPECT_EQ(set.byKey().size(), 2u);
    EXPECT_EQ(set.byKey().count("cafe\u0301"), 1u);
}
