#include "Skorvel/Pages/ProjectManagement/APIKeysProductionRouteView.h"

#include <functional>
#include <string>
#include <vector>

#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Auth/SignedOutText.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Models/ProjectManagement/DemoProjectAPIClient.h"
#include "Skorvel/Models/ProjectManagement/HTTPProjectAPIClient.h"
#include "Skorvel/Pages/ProjectManagement/APIKeysColumns.h"
#include "Skorvel/Pages/ProjectManagement/APIKeysTexts.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

namespace {

// Room for an app's platform and bundle identifier ("Android · com.example.dava-assistant.android").
constexpr double kRegistryWidth = 340;
using Model = std::shared_ptr<ProjectManagementState>;
using Handle = ui::StateHandle<APIKeysProductionRouteView::State>;
using Form = APIKeysProductionRouteView::Form;

ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }
ui::View ghost(const std::string& title, bool enabled, std::function<void()> action) {
  return ui::Button(title, std::move(action)).buttonStyle(LinearGhostButtonStyle{}).disabled(!enabled);
}

LinearStatusPill::Tone tone(ConnectionStatus status) {
  switch (status) {
    case ConnectionStatus::healthy: return LinearStatusPill::Tone::nominal;
    case ConnectionStatus::recentlyActive: return LinearStatusPill::Tone::info;
    case ConnectionStatus::waitingForFirstTrace: return LinearStatusPill::Tone::warning;
    case ConnectionStatus::inactive: return LinearStatusPill::Tone::danger;
    case ConnectionStatus::neverConnected: break;
  }
  return LinearStatusPill::Tone::neutral;
}

LinearStatusPill::Tone tone(KeyStatus status) {
  switch (status) {
    case KeyStatus::active: return LinearStatusPill::Tone::nominal;
    case KeyStatus::revoked: return LinearStatusPill::Tone::danger;
    case KeyStatus::expired: return LinearStatusPill::Tone::warning;
  }
  return LinearStatusPill::Tone::neutral;
}

ui::View sectionTitle(const std::string& title, const std::string& newLabel, bool canAdd, std::function<void()> add) {
  return ui::HStack(VAlign::center, 8,
                    {ui::View(LinearEyebrow{title}).fixedSize(), ui::Spacer(),
                     plain(ui::Button(ui::Text(newLabel).font(LinearType::meta).foreground(
                                          canAdd ? LinearPalette::accentHi : LinearPalette::textGhost),
                                      std::move(add)))
                         .disabled(!canAdd)
                         .fixedSize()})
      .padding(ui::EdgeInsets{14, 0, 6, 0});
}

ui::View registryRow(const std::string& title, const std::string& detail, bool selected, std::function<void()> select) {
  ui::View label = ui::VStack(HAlign::leading, 2,
                              {ui::Text(title).font(LinearType::bodyEm).foreground(selected ? LinearPalette::text : LinearPalette::textMuted).lineLimit(1),
                               ui::Text(detail)
                                   .font(LinearType::meta)
                                   .foreground(LinearPalette::textFaint)
                                   .lineLimit(1)
                                   .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()  // a bundle identifier keeps both ends
                                   .help(detail)})
                       .padding(10, 7)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                       .background(ui::RoundedRectangle(6).fill(selected ? LinearPalette::hairlineMd : ui::Color::clear()))
                       .contentShape(ui::RoundedRectangle(6));
  return plain(ui::Button(label, std::move(select))).accessibilityLabel(title);
}

// The inline "New …" form: a name (and a bundle identifier for an app) and "Create".
ui::View newForm(APIKeysProductionRouteView::State& s, ui::Context& ctx, Handle handle, const Model& model) {
  using S = APIKeysProductionRouteView::State;
  const Form form = s.form;
  const char* placeholder = form == Form::project ? "Project name" : form == Form::app ? "App name" : "Environment name";
  ui::Views fields{ui::TextField(placeholder, ctx.binding(s, &S::formName))};
  if (form == Form::app) fields.push_back(ui::TextField("Bundle identifier", ctx.binding(s, &S::formDetail)));
  auto create = [handle, model, form] {
    handle.update([&](S& v) {
      if (form == Form::project) model->createProject(v.formName);
      if (form == Form::app) model->createApp(v.formName, v.formDetail, AppPlatform::ios);
      if (form == Form::environment) model->createEnvironment(v.formName, EnvironmentTier::development);
      v.form = Form::none;
      v.formName.clear();
      v.formDetail.clear();
    });
  };
  fields.push_back(ui::HStack(VAlign::center, 8,
                              {ghost("Create", true, create),
                               plain(ui::Button(ui::Text("Cancel").font(LinearType::meta).foreground(LinearPalette::textMuted),
                                                [handle] { handle.update([](S& v) { v.form = Form::none; }); })),
                               ui::Spacer()}));
  return ui::VStack(HAlign::leading, 8, std::move(fields)).padding(ui::Edge::bottom, 6);
}

ui::View registryColumn(APIKeysProductionRouteView::State& s, ui::Context& ctx, Handle handle, const Model& model) {
  using S = APIKeysProductionRouteView::State;
  auto open = [handle](Form form) {
    return [handle, form] {
      handle.update([form](S& v) {
        v.form = form;
        v.formName.clear();
        v.formDetail.clear();
      });
    };
  };
  ui::Views rows;
  const auto& registry = model->registry();
  rows.push_back(sectionTitle("Projects", "New project", bool(registry), open(Form::project)));
  if (s.form == Form::project) rows.push_back(newForm(s, ctx, handle, model));
  if (registry) {
    for (const auto& project : registry->projects) {
      rows.push_back(registryRow(project.name, project.slug, model->selectedProjectID() == project.id,
                                 [model, id = project.id] { model->selectProject(id); }));
    }
  }
  rows.push_back(sectionTitle("Apps", "New app", model->selectedProject() != nullptr, open(Form::app)));
  if (s.form == Form::app) rows.push_back(newForm(s, ctx, handle, model));
  for (const auto& app : model->appsOfSelectedProject()) {
    rows.push_back(registryRow(app.name, std::string(displayName(app.platform)) + " \u00B7 " + app.bundleIdentifier,
                               model->selectedAppID() == app.id, [model, id = app.id] { model->selectApp(id); }));
  }
  rows.push_back(sectionTitle("Environments", "New environment", model->selectedApp() != nullptr, open(Form::environment)));
  if (s.form == Form::environment) rows.push_back(newForm(s, ctx, handle, model));
  for (const auto& environment : model->environmentsOfSelectedApp()) {
    rows.push_back(registryRow(environment.name, std::string(displayName(environment.tier)),
                               model->selectedEnvironmentID() == environment.id,
                               [model, id = environment.id] { model->selectEnvironment(id); }));
  }
  return ui::ScrollView(ui::VStack(HAlign::leading, 2, std::move(rows)).padding(16, 4))
      .frame(kRegistryWidth, std::nullopt)
      .overlay(ui::Rectangle().fill(LinearPalette::hairline).frame(1, std::nullopt), ui::Alignment::trailing());
}

ui::View revealedKeyBanner(const RevealedIngestKey& key, const Model& model) {
  const std::string raw = key.rawKeyValue;
  return ui::VStack(HAlign::leading, 10,
                    {ui::HStack(VAlign::center, 8,
                                {ui::Image("key.fill").font(LinearType::metaEm).foreground(LinearPalette::warning),
                                 ui::Text(apiKeysShownOnceText).font(LinearType::bodyEm).foreground(LinearPalette::text)}),
                     ui::HStack(VAlign::center, 10,
                                {ui::Text(raw).font(LinearType::mono).foreground(LinearPalette::text).textSelection(true).lineLimit(1),
                                 ui::Spacer(),
                                 ghost("Copy", true,
                                       [raw] {
                                         platform::host::Pasteboard::clearContents();
                                         platform::host::Pasteboard::setString(raw);
                                       }),
                                 ghost("Done", true, [model] { model->dismissRevealedKey(); })})})
      .padding(14)
      .background(ui::RoundedRectangle(8).fill(LinearPalette::warning.opacity(0.08)))
      .overlay(ui::RoundedRectangle(8).strokeBorder(LinearPalette::warning.opacity(0.35), 1));
}

using Cols = APIKeysColumns;

// The shown cells of a row in column order, each at its column's width.
ui::View columnsRow(const Cols& c, ui::View (&cells)[Cols::count]) {
  ui::Views shown;
  for (std::size_t i = 0; i < Cols::count; ++i)
    if (c.shows(Cols::Column(i)))
      shown.push_back(cells[i].frame(c.widths[i], std::nullopt, i == Cols::revoke ? ui::Alignment::trailing() : ui::Alignment::leading()));
  return ui::HStack(VAlign::center, Cols::spacing, std::move(shown));
}

ui::View keysHeader(const Cols& c) {
  ui::View cells[Cols::count];
  for (std::size_t i = 0; i < Cols::count; ++i)
    cells[i] = ui::Text(Cols::titles[i]).font(LinearType::meta).foreground(LinearPalette::textFaint).lineLimit(1);
  return columnsRow(c, cells)
      .padding(Cols::padding / 2, 8)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .overlay(ui::Rectangle().fill(LinearPalette::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

ui::View keyRow(const IngestKey& key, const Model& model, bool pendingRevoke, const Cols& c) {
  auto text = [](const std::string& t, bool mono = false) {
    return ui::Text(t)
        .font(mono ? LinearType::monoSm : LinearType::body)
        .foreground(LinearPalette::textMuted)
        .lineLimit(1)
        .truncationMode(ui::TruncationMode::middle).cutsOnPurpose();
  };
  ui::View action = ui::EmptyView();
  if (key.status == KeyStatus::active && !pendingRevoke) {
    action = plain(ui::Button(ui::Text("Revoke").font(LinearType::meta).foreground(LinearPalette::textMuted).lineLimit(1),
                              [model, id = key.id] { model->askToRevoke(id); }))
                 .accessibilityLabel("Revoke " + key.name)
                 .fixedSize();
  }
  ui::View cells[Cols::count] = {
      // A narrow table cuts a long name at its end; it reads whole on hover.
      ui::Text(key.name).font(LinearType::bodyEm).foreground(LinearPalette::text).lineLimit(1).cutsOnPurpose().help(key.name),
      text(key.maskedKey, true).help(key.maskedKey),
      ui::View(LinearStatusPill{std::string(displayName(key.status)), tone(key.status)}).fixedSize(),
      text(apiKeyDateText(key.createdAt)),
      text(apiKeyLastUsedText(key)),
      text(key.createdBy).help(key.createdBy),
      action};
  ui::Views lines{columnsRow(c, cells)};
  if (pendingRevoke) {
    // Asked in the row itself: nothing else on the page waits for the answer.
    lines.push_back(ui::HStack(VAlign::center, 10,
                               {ui::Spacer(),
                                ui::Text("Revoke this key?").font(LinearType::metaEm).foreground(LinearPalette::danger),
                                plain(ui::Button(ui::Text("Revoke").font(LinearType::metaEm).foreground(LinearPalette::danger),
                                                 [model] { model->confirmRevoke(); })),
                                plain(ui::Button(ui::Text("Cancel").font(LinearType::meta).foreground(LinearPalette::textMuted),
                                                 [model] { model->cancelRevoke(); }))}));
  }
  return ui::VStack(HAlign::leading, 8, std::move(lines))
      .padding(Cols::padding / 2, 10)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(pendingRevoke ? LinearPalette::danger.opacity(0.06) : ui::Color::clear())
      .overlay(ui::Rectangle().fill(LinearPalette::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

ui::View keysTable(const std::vector<IngestKey>& keys, const std::optional<std::string>& pendingID, const Model& model,
                   const Cols& columns) {
  ui::Views table{keysHeader(columns)};
  for (const auto& key : keys) table.push_back(keyRow(key, model, pendingID == key.id, columns));
  if (keys.empty())
    table.push_back(ui::Text("No keys yet.").font(LinearType::body).foreground(LinearPalette::textFaint).padding(12, 14));
  return ui::VStack(HAlign::leading, 0, std::move(table))
      .background(ui::RoundedRectangle(8).fill(LinearPalette::canvasLift))
      .overlay(ui::RoundedRectangle(8).strokeBorder(LinearPalette::hairline, 1));
}

constexpr double kPanePadding = 24;

ui::View environmentPane(APIKeysProductionRouteView::State& s, ui::Context& ctx, Handle handle, const Model& model) {
  using S = APIKeysProductionRouteView::State;
  const AppEnvironment* environment = model->selectedEnvironment();
  if (!environment) {
    const bool loading = model->isLoading() && !model->registry();
    return ui::View(LinearRouteEmptyState{"key", "API Keys", loading ? "Loading projects\u2026" : "No environment selected",
                                          loading ? "" : "Choose or create an environment to manage its ingest keys.",
                                          std::nullopt, {}});
  }
  const App* app = model->selectedApp();
  const auto connection = model->connection();
  ui::View title = ui::HStack(VAlign::center, 10,
                              {ui::VStack(HAlign::leading, 3,
                                          {ui::Text(environment->name).font(LinearType::titleLg).foreground(LinearPalette::text),
                                           ui::Text((app ? app->name + " \u00B7 " : std::string()) +
                                                    std::string(displayName(environment->tier)))
                                               .font(LinearType::meta)
                                               .foreground(LinearPalette::textMuted)}),
                               ui::Spacer(),
                               ui::View(LinearStatusPill{connection ? std::string(displayName(*connection)) : std::string("Checking\u2026"),
                                                         connection ? tone(*connection) : LinearStatusPill::Tone::neutral}),
                               ghost("Check connection", true, [model] { model->checkConnection(); })});
  std::optional<ui::View> banner;
  if (const auto& revealed = model->revealedKey()) banner = revealedKeyBanner(*revealed, model);

  auto create = [handle, model] {
    handle.update([&](S& v) {
      model->createKey(v.keyName);
      v.keyName.clear();
    });
  };
  ui::View createRow = ui::HStack(VAlign::center, 10,
                                  {// A narrow pane narrows the field, never the button's title.
                                   ui::TextField("Key name", ctx.binding(s, &S::keyName), {.onSubmit = create})
                                       .frame(ui::FrameBounds{.minWidth = 120, .maxWidth = 260}),
                                   ghost("Create key", true, create).fixedSize(), ui::Spacer()});
  // The table's columns follow the pane's width, so every row keeps its status and its revoke
  // button in view and the header lines up with the rows.
  std::vector<IngestKey> keys = model->keys();
  const APIKeysTextWidths wanted = APIKeysTextWidths::of(keys);
  const std::optional<std::string> pendingID = model->pendingRevokeKeyID();
  return ui::GeometryReader([=](ui::Size size) -> ui::View {
    ui::Views parts{title};
    if (banner) parts.push_back(*banner);
    parts.push_back(keysTable(keys, pendingID, model, Cols::fitting(size.width - 2 * kPanePadding, wanted)));
    parts.push_back(createRow);
    return ui::ScrollView(ui::VStack(HAlign::leading, 16, std::move(parts)).padding(kPanePadding, 20));
  });
}

}  // namespace

std::pair<std::shared_ptr<ProjectAPIClient>, std::optional<ProjectAPIError>> makeProjectAPIClient() {
  if (AppSettings::isDemoModeEnabled()) return {std::make_shared<DemoProjectAPIClient>(), std::nullopt};
  auto client = HTTPProjectAPIClient::make(AppSettings::controlPlaneBaseURL());
  if (!client) return {nullptr, client.error()};
  return {std::make_shared<HTTPProjectAPIClient>(std::move(*client)), std::nullopt};
}

std::optional<ProjectSignIn> projectSignIn(const AppAuthController* auth) {
  const AppSessionSnapshot* session = auth ? auth->session() : nullptr;
  if (!session) return std::nullopt;
  return ProjectSignIn{session->selectedWorkspaceID, session->accessToken};
}

ui::View APIKeysProductionRouteView::body(State& s, ui::Context& ctx) const {
  const AppSessionSnapshot* session = auth ? auth->session() : nullptr;
  if (!s.model) {
    if (injectedState) {
      s.model = injectedState;
    } else if (session && isDemoSession(*session)) {
      // A demo sign-in's placeholder tokens never reach a network client.
      s.model = std::make_shared<ProjectManagementState>(std::make_shared<DemoProjectAPIClient>());
    } else {
      auto [client, error] = makeProjectAPIClient();
      s.model = std::make_shared<ProjectManagementState>(std::move(client), std::move(error));
    }
  }
  Model model = s.model;
  model->setSignIn(projectSignIn(auth));
  auto handle = ctx.state(s);

  const std::string workspaceName = [&] {
    if (!session) return std::string("Signed out");
    for (const auto& w : session->workspaces)
      if (w.id == session->selectedWorkspaceID) return w.name;
    return std::string("No workspace");
  }();
  ui::View bar = ui::View(shell::CommandCenterTopToolbar{"key", "API Keys", workspaceName, LinearPalette::accent, {}, std::nullopt});

  ui::View content;
  if (!model->isSignedIn()) {
    content = ui::View(LinearRouteEmptyState{"key", "API Keys", "Signed out", signedOutText(apiKeysSignInText), std::nullopt, {}});
  } else {
    ui::Views stack;
    if (const auto& error = model->errorMessage()) {
      stack.push_back(ui::HStack(VAlign::center, 8,
                                 {ui::Image("exclamationmark.triangle.fill").font(LinearType::meta).foreground(LinearPalette::danger),
                                  ui::Text(*error).font(LinearType::meta).foreground(LinearPalette::text).lineLimit(2),
                                  ui::Spacer(), ghost("Retry", true, [model] { model->reload(); })})
                          .padding(20, 8)
                          .background(LinearPalette::danger.opacity(0.10)));
    }
    stack.push_back(ui::HStack(VAlign::top, 0, {registryColumn(s, ctx, handle, model), environmentPane(s, ctx, handle, model)})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}));
    content = ui::VStack(0, std::move(stack));
  }
  ui::View page = ui::VStack(0, {bar, content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})})
                      // Leaving the page forgets a key still on show.
                      .onDisappear([model] { model->dismissRevealedKey(); });
  return ui::View(LinearRouteCanvas{LinearPalette::canvas, false, 0.012, page});
}

}  // namespace skorvel
