// The Atlas Press page: relative filing times, figures, the lead story's choices and texts, the
// error digest, and the page over the demo fleet.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressText.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::atlaspress {
namespace {

namespace ui = platform::ui;
using Sev = Incident::IncidentSeverity;

// Dates here count in seconds, so ages are plain subtractions from this moment.
const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

// Ages are cut down to whole units, never rounded up: 3599 seconds is 59 minutes. Hours are the
// largest unit, so two days read 48 hours, and the unit stays plural even for 1. A filing time in
// the future counts as just now.
TEST(AtlasPressText, FiledDeltaAndFigures) {
  struct Case {
    double age;
    const char* text;
  };
  for (const Case& c : {Case{59, "MOMENTS AGO"}, Case{-30, "MOMENTS AGO"}, Case{60, "1 MINUTES AGO"},
                        Case{3599, "59 MINUTES AGO"}, Case{3600, "1 HOURS AGO"}, Case{2 * 86400, "48 HOURS AGO"}})
    EXPECT_EQ(filedDelta(kNow - c.age, kNow), c.text) << c.age;
  // The input is in seconds. A missing or infinite value reads as a dash, which keeps it apart
  // from a measured zero.
  EXPECT_EQ(msString(0.25), "250ms");
  EXPECT_EQ(msString(1.2), "1200ms");
  EXPECT_EQ(msString(0.0), "0ms");
  EXPECT_EQ(msString(0.0004), "0ms");
  EXPECT_EQ(msString(0.0005), "1ms");  // halves away from zero
  EXPECT_EQ(msString(std::nullopt), "\u2014");
  EXPECT_EQ(msString(std::numeric_limits<double>::infinity()), "\u2014");
  // The fraction is multiplied by 100 before the caller's format is applied, so 0.0301 becomes
  // 3.01 and prints as 3.0%.
  EXPECT_EQ(percentText(0.03, "%.1f%%"), "3.0%");
  EXPECT_EQ(percentText(0.0301, "%.1f%%"), "3.0%");
  EXPECT_EQ(percentText(std::nan(""), "%.2f%%"), "\u2014");

  MissionControlMetrics empty;
  // Metrics without data must still give complete lines, with zeros in place of figures.
  EXPECT_EQ(subMastheadText(empty), "0 ERRORS \u00b7 0 TRACES \u00b7 0 OF 0 DEVICES REPORTING");
  EXPECT_EQ(editionText(empty), "VOL \u00b7 I  \u00b7  EDITION 0");
}

// Builds an incident filed two minutes before kNow. Tests tell incidents apart by id, so the
// description matters only to the headline checks.
Incident incident(std::string id, Sev severity, std::string description = "x") {
  return {std::move(id), severity, std::move(description), "dev", kNow - 120};
}

// The lead is the first critical incident, or the first of the list when none is critical. The
// secondary is the first one whose id differs from the lead's. The cases go from an empty list
// through ties to repeated ids.
TEST(AtlasPressText, LeadAndSecondaryIncidents) {
  MissionControlMetrics m;
  // Quiet fleet.
  Incident lead = chooseLeadIncident(m, kNow);
  // With no incidents a made-up advisory takes the lead, so the page has a lead story in either
  // case. It isn't part of the metrics, and so there is no secondary.
  EXPECT_EQ(lead.id, "inc-quiet");
  EXPECT_EQ(filedLabel(lead), "FILED \u00b7 ADVISORY");
  EXPECT_EQ(headline(lead), "Fleet steady \u00b7 no active incidents");
  EXPECT_TRUE(bylineText(lead, std::nullopt, kNow).starts_with("FILED MOMENTS AGO \u00b7"));
  EXPECT_EQ(bylineText(lead, std::nullopt, kNow), "FILED MOMENTS AGO \u00b7 FLEET");
  EXPECT_FALSE(secondaryIncident(m, lead));

  m.activeIncidents = {incident("A", Sev::warning), incident("B", Sev::critical), incident("C", Sev::critical)};
  lead = chooseLeadIncident(m, kNow);
  EXPECT_EQ(lead.id, "B");
  // The secondary goes by list order, not severity: A is only a warning, yet it is taken ahead of
  // the critical C.
  EXPECT_EQ(secondaryIncident(m, lead)->id, "A");

  m.activeIncidents = {incident("A", Sev::warning), incident("B", Sev::warning)};
  EXPECT_EQ(chooseLeadIncident(m, kNow).id, "A");
  EXPECT_EQ(secondaryIncident(m, chooseLeadIncident(m, kNow))->id, "B");

  m.activeIncidents = {incident("A", Sev::warning), incident("A", Sev::warning), incident("D", Sev::critical)};
  EXPECT_EQ(secondaryIncident(m, incident("A", Sev::warning))->id, "D");  // every copy of the lead is skipped
  m.activeIncidents = {incident("A", Sev::critical)};
  // A lone incident is already the lead, so nothing is left for second place.
  EXPECT_FALSE(secondaryIncident(m, chooseLeadIncident(m, kNow)));

  // The spaced em dash becomes "on" in this crash text but stays in the next one, where only the
  // first letter changes, to a capital.
  EXPECT_EQ(headline(incident("x", Sev::critical, "3 OOM crashes on iPhone 15 Pro \u2014 llama-3.1-8b")),
            "3 OOM crashes on iPhone 15 Pro on llama-3.1-8b");
  EXPECT_EQ(headline(incident("x", Sev::warning, "decode \u2014 slow")), "Decode \u2014 slow");
  // Capitalising the first letter has to cope with there being no letter at all.
  EXPECT_EQ(headline(incident("x", Sev::critical, "")), "");
}

// Checks the running text in two passes: first with nothing measured, where stock phrases and
// dashes fill the gaps, then with figures set one by one.
TEST(AtlasPressText, RuntimeNotableAndParagraphs) {
  MissionControlMetrics m;
  EXPECT_TRUE(bodyParagraphOne(m, std::nullopt, std::nullopt)
                  .starts_with("Engineers tracing the runtime flagged the affected bench at the heart"));
  EXPECT_TRUE(bodyParagraphTwo(m, std::nullopt).ends_with("with the lead runtime carrying \u2014 percent on its own ledger."));
  // With no deployed devices the share must read 0 percent instead of dividing by zero.
  EXPECT_TRUE(ledeParagraph(m).starts_with("Of 0 deployed devices, 0 \u2014 0 percent \u2014"));

  // Both runtimes carry the same figures, so the first listed has to win the tie.
  m.runtimeBreakdown = {{TraceRuntimeFilter::mlx, 1, 0.1, 0.2, 0.05}, {TraceRuntimeFilter::ollama, 1, 0.1, 0.2, 0.05}};
  EXPECT_EQ(chooseLeadRuntime(m)->runtime, TraceRuntimeFilter::mlx);

  const auto fleet = MissionControlPlaygroundData::makeFleet(kNow);
  std::vector<NotableSession> notable{fleet.notable[2], fleet.notable[0]};  // thermal, then error
  // The new name makes the error session easy to find, both in the choice below and in the
  // paragraph text. It is chosen from second place, so an error outranks a thermal event whatever
  // the order.
  notable[1].deviceName = "Y";
  EXPECT_EQ(chooseLeadNotable(notable)->deviceName, "Y");
  EXPECT_EQ(chooseLeadNotable({fleet.notable[3], fleet.notable[2]})->id(), fleet.notable[3].id());
  EXPECT_FALSE(chooseLeadNotable({}));

  // 6144 MB / 1024 gives the 6.00 gigabytes expected below, and 0.1824 seconds gives 182
  // milliseconds.
  m.peakMemoryMB = 6144;
  m.ttftP50 = 0.1824;
  EXPECT_NE(bodyParagraphOne(m, chooseLeadRuntime(m), chooseLeadNotable(notable)).find("flagged Y at"), std::string::npos);
  EXPECT_NE(bodyParagraphOne(m, std::nullopt, std::nullopt).find("6.00 gigabytes"), std::string::npos);
  EXPECT_NE(bodyParagraphTwo(m, std::nullopt).find("held at 182 milliseconds"), std::string::npos);
  // 11 / 12 is 91.67 percent and the text says 91, so this share is cut and not rounded.
  m.fleetCoverage = {11, 12};
  EXPECT_TRUE(ledeParagraph(m).starts_with("Of 12 deployed devices, 11 \u2014 91 percent \u2014 telegraphed in"));
}

// Rows are ranked by falling count, and each share is the row's count over errorCount: 4 / 5 = 80%
// and 1 / 5 = 20%. Categories with nothing to report still get a row.
TEST(AtlasPressText, DigestRanksAndShares) {
  MissionControlMetrics m;
  m.errorCount = 5;
  m.errorBreakdown = {{ErrorCategory::oomCrash, 4}, {ErrorCategory::inferenceTimeout, 1}, {ErrorCategory::safetyBlock, 0},
                      {ErrorCategory::modelLoadFail, -3}};
  auto rows = digestRows(m);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].rank + " " + rows[0].label + " " + std::to_string(rows[0].count) + " " + rows[0].share,
            "01 Out-of-memory crash 4 80%");
  EXPECT_EQ(rows[1].rank + " " + rows[1].label + " " + rows[1].share, "02 Inference timeout 20%");
  // A negative count counts as 0; ties keep category order.
  EXPECT_EQ(rows[2].category, ErrorCategory::modelLoadFail);
  // The -3 is raised to 0 before ranking. That ties it with the safety block, and it goes ahead
  // although it was listed later.
  EXPECT_EQ(rows[2].count, 0);
  EXPECT_EQ(rows[3].share, "0%");

  // The total and the breakdown can disagree. With a total of 0 the divisor becomes 1, so a count
  // of 2 reads 200% and nothing divides by zero.
  m.errorCount = 0;
  m.errorBreakdown = {{ErrorCategory::toolCallFailure, 2}};
  EXPECT_EQ(digestRows(m)[0].share, "200%");
}

TEST(AtlasPressPage, ShowsTheDemoFleet) {
  ui::test::ensureApplication();
  // The clock shows the same moment the fleet is built from, so ages on the page are exact: the
  // incident set 360 seconds back reads 6 minutes.
  playgrounds::FixedPlaygroundClock clock(kNow);
  auto fleet = std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  // Each pointer shares ownership of the whole fleet while pointing at one member, so the view
  // keeps the fleet alive without copying its parts.
  ui::test::Harness h(ui::View(AtlasPressMissionControlView{.metrics = {fleet, &fleet->metrics},
                                                            .sessions = {fleet, &fleet->sessions},
                                                            .notable = {fleet, &fleet->notable},
                                                            .receiverLive = true}),
                      {1360, 860});
  for (const char* text : {"THE ATLAS PRESS", "WIRE OPEN", "14 ERRORS \u00b7 512 TRACES \u00b7 147 OF 200 DEVICES REPORTING",
                           "3 OOM crashes on iPhone 15 Pro on llama-3.1-8b", "FILED 6 MINUTES AGO \u00b7 LLAMA.CPP FLEET",
                           "ADVISORY", "OPEN", "4", "11 MINUTES AGO", "1 HOURS AGO"})
    EXPECT_TRUE(h.findText(text).exists()) << text;

  // Sessions and notable are left unset here, so the page must also lay out without them.
  ui::test::Harness quiet(ui::View(AtlasPressMissionControlView{.metrics = std::make_shared<MissionControlMetrics>(),
                                                                .receiverLive = false}),
                          {1360, 860});
  EXPECT_TRUE(quiet.findText("WIRE QUIET").exists());
  EXPECT_TRUE(quiet.findText("QUIET").exists());
  EXPECT_TRUE(quiet.findText("Fleet steady \u00b7 no active incidents").exists());
  EXPECT_FALSE(quiet.findText("ADVISORY").exists());
}

}  // namespace
}  // namespace skorvel::atlaspress
