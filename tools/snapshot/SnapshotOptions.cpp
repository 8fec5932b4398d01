#include "tools/snapshot/SnapshotOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "tools/snapshot/SnapshotKeys.h"

namespace skorvel::snapshot {

namespace {

using Applied = std::expected<void, std::string>;

std::unexpected<std::string> fail(std::string line) { return std::unexpected(std::move(line)); }

std::string inQuotes(std::string_view value) { return "\"" + std::string(value) + "\""; }

std::string pageChoices() {
  std::string out;
  for (AppPage page : allAppPages) out += (out.empty() ? "" : ", ") + std::string(rawValue(page));
  return out;
}

template <class Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

Applied applyDemo(SnapshotOptions& o, std::string_view) {
  o.demo = true;
  return {};
}

Applied applyReceiver(SnapshotOptions& o, std::string_view) {
  o.receiver = true;
  return {};
}

Applied applyCheckLayout(SnapshotOptions& o, std::string_view) {
  o.checkLayout = true;
  return {};
}

Applied applyTimings(SnapshotOptions& o, std::string_view) {
  o.timings = true;
  return {};
}

Applied applyHelp(SnapshotOptions& o, std::string_view) {
  o.help = true;
  return {};
}

Applied applyListPlaygrounds(SnapshotOptions& o, std::string_view) {
  o.listPlaygrounds = true;
  return {};
}

Applied applyPage(SnapshotOptions& o, std::string_view value) {
  auto page = appPageFromRawValue(value);
  if (!page) return fail("unknown page " + inQuotes(value) + " (pages: " + pageChoices() + ")");
  o.page = *page;
  return {};
}

Applied applySurface(SnapshotOptions& o, std::string_view value) {
  auto surface = traceWorkspaceSurfaceFromRawValue(value);
  if (!surface) {
    std::string choices;
    for (TraceWorkspaceSurface s : allTraceWorkspaceSurfaces) choices += (choices.empty() ? "" : ", ") + std::string(rawValue(s));
    return fail("unknown surface " + inQuotes(value) + " (surfaces: " + choices + ")");
  }
  o.surface = *surface;
  return {};
}

Applied applyWorkspaceLayout(SnapshotOptions& o, std::string_view value) {
  if (value == "production") o.workspacePlayground = false;
  else if (value == "playground") o.workspacePlayground = true;
  else return fail("unknown workspace layout " + inQuotes(value) + " (layouts: production, playground)");
  return {};
}

bool isHex(std::string_view s, std::size_t length) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

Applied applyTrace(SnapshotOptions& o, std::string_view value) {
  if (value.empty()) return fail("--trace wants a 32-digit hex trace id or a trace file name");
  o.trace = std::string(value);
  return {};
}

Applied applySpan(SnapshotOptions& o, std::string_view value) {
  if (!isHex(value, 16)) return fail("--span wants a 16-digit hex span id, not " + inQuotes(value));
  o.span = std::string(value);
  return {};
}

Applied applyKeys(SnapshotOptions& o, std::string_view value) {
  auto keys = parseKeyList(value);
  if (!keys) return fail(keys.error());
  o.keys.insert(o.keys.end(), keys->begin(), keys->end());
  for (const auto& key : *keys) o.actions.push_back({.key = key, .click = {}});
  return {};
}

Applied applyClick(SnapshotOptions& o, std::string_view value) {
  if (value.find_first_not_of(" \t") == std::string_view::npos)
    return fail("--click wants the text or accessibility label of what to click");
  o.actions.push_back({.key = std::nullopt, .click = std::string(value)});
  return {};
}

Applied applyPlayground(SnapshotOptions& o, std::string_view value) {
  auto found = playgrounds::findPlayground(value);
  if (!found) return fail(found.error().description());
  o.playground = std::string(value);
  return {};
}

Applied applyVariant(SnapshotOptions& o, std::string_view value) {
  o.variant = std::string(value);
  return {};
}

Applied applySection(SnapshotOptions& o, std::string_view value) {
  o.section = std::string(value);
  return {};
}

// A playground window is no page of the application: the options that choose one have no place.
Applied checkPlaygroundOptions(const SnapshotOptions& o) {
  if (o.variant && !o.playground) return fail("--variant chooses a design of a playground: give --playground NAME");
  if (o.section && !o.playground) return fail("--section chooses a section of the settings mock: give --playground settings");
  if (!o.playground) return {};
  std::string pageOptions;
  auto note = [&](bool given, const char* name) {
    if (given) pageOptions += (pageOptions.empty() ? "" : ", ") + std::string(name);
  };
  note(o.demo, "--demo");
  note(o.page.has_value(), "--page");
  note(o.surface.has_value(), "--surface");
  note(o.trace.has_value(), "--trace");
  note(o.span.has_value(), "--span");
  note(o.session.has_value(), "--session");
  note(o.receiver, "--receiver");
  if (!pageOptions.empty())
    return fail(pageOptions + " choose an application page and have no place beside --playground " + *o.playground);
  const playgrounds::PlaygroundDescriptor& playground = **playgrounds::findPlayground(*o.playground);
  if (o.variant) {
    if (auto checked = playgrounds::checkPlaygroundVariant(playground, *o.variant); !checked) return fail(checked.error());
  }
  if (o.section) {
    const auto* start = playgrounds::findStartOption(playground, "--section");
    if (!start) return fail("--section has no place beside --playground " + *o.playground);
    if (o.variant && *o.variant != start->variant)
      return fail("--section starts the design " + inQuotes(start->variant) + ", not " + inQuotes(*o.variant));
    if (auto checked = start->check(*o.section); !checked) return fail(checked.error());
  }
  return {};
}

Applied applySize(SnapshotOptions& o, std::string_view value) {
  const auto x = value.find('x');
  const auto width = x == std::string_view::npos ? std::nullopt : number<int>(value.substr(0, x));
  const auto height = x == std::string_view::npos ? std::nullopt : number<int>(value.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
    return fail("--size wants WIDTHxHEIGHT in points from 1 to 16384, like 1440x900, not " + inQuotes(value));
  o.size = {double(*width), double(*height)};
  o.sizeGiven = true;
  return {};
}

Applied applyScale(SnapshotOptions& o, std::string_view value) {
  auto scale = number<double>(value);
  if (!scale || !std::isfinite(*scale) || *scale < 0.25 || *scale > 4)
    return fail("--scale wants a number from 0.25 to 4, like 2, not " + inQuotes(value));
  o.scale = *scale;
  return {};
}

Applied applyTheme(SnapshotOptions& o, std::string_view value) {
  constexpr std::array names{"glass", "soft-dark", "soft-light"};
  for (const char* name : names) {
    if (value == name) {
      o.theme = modeFromPersistedText(value);
      return {};
    }
  }
  return fail("unknown theme " + inQuotes(value) + " (themes: glass, soft-dark, soft-light)");
}

Applied applyWait(SnapshotOptions& o, std::string_view value) {
  auto ms = number<int>(value);
  if (!ms || *ms < 1) return fail("--wait-ms wants a whole number of milliseconds above 0, not " + inQuotes(value));
  o.waitMs = *ms;
  return {};
}

Applied applyAfter(SnapshotOptions& o, std::string_view value) {
  auto ms = number<int>(value);
  if (!ms || *ms < 0 || *ms > 600'000)
    return fail("--after-ms wants a whole number of milliseconds from 0 to 600000, not " + inQuotes(value));
  o.afterMs = *ms;
  return {};
}

Applied applyPng(SnapshotOptions& o, std::string_view value) {
  if (value.empty()) return fail("--png wants the path of the PNG to write");
  o.png = std::string(value);
  return {};
}

Applied applyText(SnapshotOptions& o, std::string_view value) {
  if (value.empty()) return fail("--text wants the path of the text file to write");
  o.text = std::string(value);
  return {};
}

Applied applySession(SnapshotOptions& o, std::string_view value) {
  if (value.empty()) return fail("--session wants a trace id (the app's id or its 32 hex digits)");
  o.session = std::string(value);
  return {};
}

constexpr std::array kOptions{
    SnapshotOption{"--demo", "", "the built-in demo data, signed in to the demo workspace", applyDemo},
    SnapshotOption{"--page", "NAME", "the page to show (an AppPage raw value)", applyPage},
    SnapshotOption{"--surface", "NAME", "the trace workspace surface (tree, timeline, events, agentTrace, diagnostics)", applySurface},
    SnapshotOption{"--workspace-layout", "NAME", "the Workspace page's layout: production (default) or playground (sample data)",
                   applyWorkspaceLayout},
    SnapshotOption{"--trace", "ID", "select a trace by its 32-hex trace id or its file name", applyTrace},
    SnapshotOption{"--span", "ID", "select a span by its 16-hex span id", applySpan},
    SnapshotOption{"--session", "ID", "open that trace's session detail over Mission Control (its id or 32 hex digits)", applySession},
    SnapshotOption{"--keys", "K1,K2,...", "key presses sent in order, as the window sends them: to the focused view (Down, End, Return, Cmd+F, a)", applyKeys},
    SnapshotOption{"--click", "TEXT", "click what shows TEXT (or has it as its label), in order with --keys", applyClick},
    SnapshotOption{"--playground", "NAME", "a design playground's window instead of the application", applyPlayground},
    SnapshotOption{"--variant", "RAW", "the playground's design to start on (its raw value, case-sensitive)", applyVariant},
    SnapshotOption{"--section", "RAW", "the settings mock's section to start on (--playground settings --variant vercel)",
                   applySection},
    SnapshotOption{"--size", "WxH", "window content size in points (default 1440x900)", applySize},
    SnapshotOption{"--scale", "S", "pixels per point of the PNG (default 1)", applyScale},
    SnapshotOption{"--theme", "NAME", "glass, soft-dark or soft-light (default: the saved theme)", applyTheme},
    SnapshotOption{"--receiver", "", "start the OTLP receiver and the folder watcher as the settings say", applyReceiver},
    SnapshotOption{"--timings", "", "print the ms from process start to traces loaded, page model built (its first frame), background work done and PNG written", applyTimings},
    SnapshotOption{"--check-layout", "", "after writing, list overlapping texts and texts outside the window on standard error (exit 4 when any)",
                   applyCheckLayout},
    SnapshotOption{"--wait-ms", "N", "give up waiting for the application after N ms (default 10000)", applyWait},
    SnapshotOption{"--after-ms", "N", "once the window is ready, keep it running N ms (its clocks and timers going) before writing", applyAfter},
    SnapshotOption{"--png", "OUT.png", "where to write the picture (required without --text)", applyPng},
    SnapshotOption{"--text", "OUT.txt", "where to write the visible texts, one per line", applyText},
    SnapshotOption{"--list-playgrounds", "", "print each built playground and its variants, one playground a line", applyListPlaygrounds},
    SnapshotOption{"--help", "", "print this help", applyHelp},
};

std::string optionNames() {
  std::string out;
  for (const auto& option : kOptions) out += (out.empty() ? "" : ", ") + std::string(option.name);
  return out;
}

}  // namespace

std::span<const SnapshotOption> snapshotOptionTable() { return kOptions; }

std::expected<SnapshotOptions, std::string> parseSnapshotArguments(std::span<const std::string> arguments) {
  SnapshotOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> inlineValue;
    if (auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const SnapshotOption* option = nullptr;
    for (const auto& candidate : kOptions)
      if (candidate.name == argument) option = &candidate;
    if (!option) return fail("unknown option " + inQuotes(arguments[i]) + " (options: " + optionNames() + ")");
    std::string_view value;
    if (!option->valueName.empty()) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return fail(std::string(option->name) + " needs a value: " + std::string(option->name) + " " +
                    std::string(option->valueName));
      }
    } else if (inlineValue) {
      return fail(std::string(option->name) + " takes no value, not " + inQuotes(*inlineValue));
    }
    if (auto applied = option->apply(options, value); !applied) return fail(applied.error());
  }
  if (options.help || options.listPlaygrounds) return options;
  if (auto checked = checkPlaygroundOptions(options); !checked) return fail(checked.error());
  if (options.png.empty() && !options.text)
    return fail("missing --png OUT.png (or --text OUT.txt): the picture has to go somewhere");
  return options;
}

std::string builtPlaygroundList() {
  std::string out;
  for (std::string_view name : playgrounds::playgroundNames()) {
    auto found = playgrounds::findPlayground(name);
    if (!found) continue;
    out += std::string(name);
    for (const auto& variant : (*found)->variants) out += " " + variant.rawValue;
    out += "\n";
  }
  return out;
}

std::string snapshotUsage() {
  std::string out =
      "usage: skorvel-snapshot [--demo] [--page NAME] [--surface NAME] [--trace ID] [--span ID] [--session ID]\n"
      "                        [--keys K1,K2,...] [--click TEXT]... [--size WxH] [--scale S] [--theme NAME]\n"
      "                        [--receiver] [--timings] [--wait-ms N] --png OUT.png [--text OUT.txt] | --text OUT.txt\n"
      "       skorvel-snapshot --playground NAME [--variant RAW] [--section RAW] [--keys K1,K2,...] [--click TEXT]... [--size WxH]\n"
      "                        [--scale S] [--theme NAME] [--wait-ms N] --png OUT.png [--text OUT.txt] | --text OUT.txt\n\n"
      "Starts Skorvel offscreen over the current home folder, waits until its traces are loaded and\n"
      "its pages are built, and writes the main window as a PNG and its visible texts as lines of\n"
      "\"x,y,w,h<TAB>role<TAB>text\". Exit status: 0 written, 1 not written, 2 bad arguments, 3 timed out.\n\n";
  std::size_t width = 0;
  for (const auto& option : kOptions) width = std::max(width, option.name.size() + 1 + option.valueName.size());
  for (const auto& option : kOptions) {
    std::string left = std::string(option.name) + (option.valueName.empty() ? "" : " " + std::string(option.valueName));
    out += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(option.help) + "\n";
  }
  out += "\nPages: " + pageChoices() + "\n";
  out += "Playgrounds: " + playgrounds::playgroundNameChoices() + "\n";
  return out;
}

}  // namespace skorvel::snapshot
