/*
 * Checks the text and ordering rules behind the span inspector: the attribute table, the span's
 * JSON document and the events table with its JSON. The tests pass plain values in and compare the
 * returned lists or strings. Masking of credential values runs through all three: the attribute
 * and span calls take a flag that reveals them, and the masked form must hold in search, copied
 * text and JSON alike.
 */
#include <gtest/gtest.h>

#include "Skorvel/Models/SpanInspector/AttributeTableModel.h"
#include "Skorvel/Models/SpanInspector/EventsDocument.h"
#include "Skorvel/Models/SpanInspector/SpanJsonDocument.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using Model = AttributeTableModel;

// Flattens each item to "key=value", so one comparison covers the order as well as the content.
std::vector<std::string> keys(const std::vector<TraceAttributeItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.key + "=" + i.value);
  return out;
}

TEST(AttributeTableModel, FilterAndSort) {
  // The bytes C3 A9 are one UTF-8 letter, é. That value has four characters but five bytes, and it
  // must sort before the five-character "llama". Counting bytes would tie them and put "llama"
  // first, as it comes earlier in the items.
  const std::vector<TraceAttributeItem> items = {
      {"gen_ai.request.model", "llama"}, {"b", "9.5"}, {"a", "10"}, {"Model", "caf\xC3\xA9"}, {"model", "xy"}};
  struct Case {
    const char* query;
    Model::SortColumn column;
    Model::SortDirection direction;
    std::vector<std::string> expected;
  };
  using C = Model::SortColumn;
  using D = Model::SortDirection;
  // Search ignores case and accents: "MODEL" finds three keys, and "cafe" finds the accented
  // value.
  const Case cases[] = {
      {"MODEL", C::key, D::ascending, {"gen_ai.request.model=llama", "Model=caf\xC3\xA9", "model=xy"}},
      {"cafe", C::key, D::ascending, {"Model=caf\xC3\xA9"}},
      {"nothing", C::key, D::ascending, {}},
      // By length: "10" (2) before "9.5" (3); equal lengths keep item order, descending reverses.
      {"", C::value, D::ascending, {"a=10", "model=xy", "b=9.5", "Model=caf\xC3\xA9", "gen_ai.request.model=llama"}},
      {"", C::value, D::descending, {"gen_ai.request.model=llama", "Model=caf\xC3\xA9", "b=9.5", "model=xy", "a=10"}},
      // "Model" and "model" compare equal: ascending keeps their order, descending reverses it.
      {"", C::key, D::ascending, {"a=10", "b=9.5", "gen_ai.request.model=llama", "Model=caf\xC3\xA9", "model=xy"}},
      {"", C::key, D::descending, {"model=xy", "Model=caf\xC3\xA9", "gen_ai.request.model=llama", "b=9.5", "a=10"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keys(Model::filteredItems(items, c.query, c.column, c.direction, false)), c.expected) << c.query;
}

TEST(AttributeTableModel, HeaderClicksKeyColumnAndCopies) {
  auto column = Model::SortColumn::key;
  auto direction = Model::SortDirection::ascending;
  // A click on the current column flips the direction. A click on the other column selects it and
  // starts ascending, so returning to the key column does not bring back its earlier descending
  // order.
  Model::clickHeader(Model::SortColumn::key, column, direction);
  EXPECT_EQ(direction, Model::SortDirection::descending);
  Model::clickHeader(Model::SortColumn::value, column, direction);
  EXPECT_EQ(column, Model::SortColumn::value);
  EXPECT_EQ(direction, Model::SortDirection::ascending);
  Model::clickHeader(Model::SortColumn::key, column, direction);
  EXPECT_EQ(column, Model::SortColumn::key);
  EXPECT_EQ(direction, Model::SortDirection::ascending);

  // These widths fit 40% of the total, held between 120 and 180: 200 gives 80, raised to 120; 375
  // gives 150; 600 gives 240, cut to 180.
  EXPECT_DOUBLE_EQ(Model::keyColumnWidth(200), 120);
  EXPECT_DOUBLE_EQ(Model::keyColumnWidth(375), 150);
  EXPECT_DOUBLE_EQ(Model::keyColumnWidth(600), 180);

  const std::vector<TraceAttributeItem> items = {{"b", "2"}, {"http.authorization", "Bearer abc"}, {"a", "1"}};
  // The mask has six bullets for a ten-character value, so its length does not give away the
  // hidden one. Lines keep item order, with no newline at the end.
  EXPECT_EQ(Model::copyAllText(items, false), "b=2\nhttp.authorization=\u2022\u2022\u2022\u2022\u2022\u2022\na=1");
  EXPECT_EQ(Model::copyAllText(items, true), "b=2\nhttp.authorization=Bearer abc\na=1");
  // A masked value is not found by what it hides.
  EXPECT_TRUE(Model::filteredItems(items, "Bearer", Model::SortColumn::key, Model::SortDirection::ascending, false).empty());
  EXPECT_TRUE(Model::hasCredentials(items));
}

TEST(SpanJsonDocument, EscapesAndOrders) {
  auto s = span({.id = 0xab, .name = "say \"hi\"\\\t\r\n\x01", .start = 0, .end = 1});
  // Inserted in the opposite order to the one expected: keys sort by character code, where "."
  // comes before "_".
  s.attributes.emplace("a_b", text("2"));
  s.attributes.emplace("a.b", integer(1));
  s.attributes.emplace("api_key", text("sk-secret"));
  const std::string doc = spanJsonDocument(s);
  EXPECT_EQ(doc,
            "{\n"
            "  \"name\": \"say \\\"hi\\\"\\\\\\t\\r\\n\\u0001\",\n"
            "  \"spanId\": \"00000000000000ab\",\n"
            "  \"parentSpanId\": null,\n"
            "  \"status\": \"Completed\",\n"
            "  \"kind\": \"Internal\",\n"
            "  \"startTime\": \"2001-01-01T00:00:00Z\",\n"
            "  \"endTime\": \"2001-01-01T00:00:01Z\",\n"
            "  \"attributes\": {\n"
            "    \"a.b\": \"1\",\n"
            "    \"a_b\": \"2\",\n"
            "    \"api_key\": \"\u2022\u2022\u2022\u2022\u2022\u2022\"\n"
            "  }\n"
            "}");
  EXPECT_NE(spanJsonDocument(s, true).find("sk-secret"), std::string::npos);
  // A short id is padded to 16 hex digits, and an empty attribute map prints as {} on one line.
  auto bare = span({.id = 1, .start = 2, .end = 2, .parent = 7});
  const std::string plain = spanJsonDocument(bare);
  EXPECT_NE(plain.find("  \"parentSpanId\": \"0000000000000007\",\n"), std::string::npos);
  EXPECT_NE(plain.find("  \"attributes\": {}\n}"), std::string::npos);
  EXPECT_NE(plain.find("\"status\": \"Completed\""), std::string::npos);  // ended at its start
  EXPECT_STREQ(spanStatusText(span({.start = 0, .end = 1, .error = true})), "Error");
  // A span that has not ended reads as running even though an end time is set.
  EXPECT_STREQ(spanStatusText(span({.start = 0, .end = 1, .ended = false})), "Running");
}

TEST(EventsDocument, RowLimitAndJson) {
  // The footer appears only when there are more events than the limit, and it stays once all of
  // them are shown.
  EXPECT_EQ(EventsTableModel::footerText(50, 50, false), std::nullopt);
  EXPECT_EQ(EventsTableModel::footerText(51, 50, false), "Showing 50 of 51 events");
  EXPECT_EQ(EventsTableModel::footerText(51, 50, true), "Showing 51 of 51 events");
  EXPECT_EQ(EventsTableModel::visibleCount(120, 50, false), 50u);
  // The start at 1.5 seconds prints as 00:00:01Z, with the fraction dropped.
  std::vector<TraceEventItem> items = {TraceEventItem::make("tool/start", 1.5, {{"n", "12"}, {"token", "t0p"}}),
                                       TraceEventItem::make("done", 2, {})};
  const std::string doc = EventsTableModel::eventsJsonDocument(items);
  EXPECT_NE(doc.find("\"tool\\/start\""), std::string::npos);
  EXPECT_NE(doc.find("\"2001-01-01T00:00:01Z\""), std::string::npos);
  EXPECT_NE(doc.find("\"12\""), std::string::npos);
  // The value under the "token" key must not reach the document.
  EXPECT_EQ(doc.find("t0p"), std::string::npos);
}

}  // namespace
}  // namespace skorvel
