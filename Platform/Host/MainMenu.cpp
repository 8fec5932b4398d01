/*
 * Turns a tree of Menu values into Qt menus and actions, and keeps each leaf action tied to the
 * item it came from. Construction and replace both go through build, which walks menus_ and makes
 * one entry per leaf item; validate then copies the answers of the items' callbacks onto the
 * actions. Clicks, key equivalents and trigger all end in the same triggered handler, which runs
 * the item's action. Entries point into menus_, so that tree may change only together with a
 * rebuild.
 */
#include "Platform/Host/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "Platform/Host/KeyMapping.h"
#include "Platform/Host/Window.h"

namespace platform::host {

struct MainMenu::Entry {
  MenuItem* item = nullptr;
  // Goes null by itself when Qt deletes the action, for instance along with the window that owns
  // the bar; validate skips such entries.
  QPointer<QAction> action;
};

namespace {

// Before Qt matches a key against shortcuts it offers the key to the focus widget as a
// ShortcutOverride; that is the moment to bring the items' enabling up to date.
class ShortcutValidation final : public QObject {
 public:
  explicit ShortcutValidation(MainMenu& menu) : menu_(menu) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) menu_.validate();
    // The base returns false, so the key still reaches the focus widget and the shortcut matching.
    return QObject::eventFilter(watched, event);
  }

 private:
  MainMenu& menu_;
};

QString qtText(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

MainMenu::MainMenu(std::vector<Menu> menus) : menus_(std::move(menus)) {
  bar_ = new QMenuBar();
  build();
  shortcutFilter_ = std::make_unique<ShortcutValidation>(*this);
  if (qApp) qApp->installEventFilter(shortcutFilter_.get());
}

// The filter goes first, since it holds a reference to this menu. If a window has already deleted
// the bar, bar_ is null and the delete does nothing.
MainMenu::~MainMenu() {
  if (qApp && shortcutFilter_) qApp->removeEventFilter(shortcutFilter_.get());
  entries_.clear();
  delete bar_.data();
}

void MainMenu::install(Window& window) {
  if (!bar_) return;
  window.qtWindow()->setMenuBar(bar_);
  validate();
}

void MainMenu::replace(std::vector<Menu> menus) {
  menus_ = std::move(menus);
  build();
}

void MainMenu::build() {
  if (!bar_) return;
  entries_.clear();
  bar_->clear();
  for (auto& menu : menus_) {
    QMenu* qmenu = bar_->addMenu(qtText(menu.title));
    addItems(qmenu, menu.items);
  }
  validate();
}

void MainMenu::addItems(QMenu* menu, std::vector<MenuItem>& items) {
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { validate(); });
  for (auto& item : items) {
    if (item.isSeparator) {
      menu->addSeparator();
      continue;
    }
    // An item with a submenu gets no entry: its own action, key equivalent and callbacks are not
    // used.
    if (!item.submenu.empty()) {
      QMenu* sub = menu->addMenu(qtText(item.title));
      addItems(sub, item.submenu);
      continue;
    }
    QAction* action = menu->addAction(qtText(item.title));
    if (auto seq = keySequence(item.keyEquivalent, item.modifiers)) {
      action->setShortcut(*seq);
      action->setShortcutContext(Qt::ApplicationShortcut);
    } else {
      qWarning("menu: key equivalent \"%s\" of \"%s\" is not a key; left out", item.keyEquivalent.c_str(),
               item.title.c_str());
    }
    action->setCheckable(static_cast<bool>(item.isChecked));
    MenuItem* model = &item;
    // For an item whose isChecked says false, Qt's toggle sets the mark, the first validate takes
    // it off, the action may change the state and the second validate shows the result. setChecked
    // does not emit triggered, so validating does not start this handler again.
    QObject::connect(action, &QAction::triggered, action, [this, model](bool) {
      // Qt toggles a checkable action by itself; the item's own state decides.
      validate();
      if (model->action) model->action();
      validate();
    });
    entries_.push_back(std::make_unique<Entry>(Entry{model, action}));
  }
}

void MainMenu::validate() {
  for (auto& e : entries_) {
    if (!e->action) continue;
    const MenuItem& item = *e->item;
    const bool enabled = item.action && (!item.isEnabled || item.isEnabled());
    e->action->setEnabled(enabled);
    if (item.isChecked) e->action->setChecked(item.isChecked());
  }
}

QAction* MainMenu::find(const std::vector<std::string_view>& path) const {
  if (!bar_ || path.empty()) return nullptr;
  QList<QAction*> level = bar_->actions();
  QAction* found = nullptr;
  for (std::size_t i = 0; i < path.size(); ++i) {
    found = nullptr;
    const QString title = QString::fromUtf8(path[i].data(), static_cast<qsizetype>(path[i].size()));
    for (QAction* a : level) {
      if (!a->isSeparator() && a->text() == title) {
        found = a;
        break;
      }
    }
    if (!found) return nullptr;
    // The last title is not opened, so the result may be a submenu's action; state and trigger
    // turn those away.
    if (i + 1 < path.size()) {
      if (!found->menu()) return nullptr;
      level = found->menu()->actions();
    }
  }
  return found;
}

std::optional<MainMenu::ItemState> MainMenu::state(const std::vector<std::string_view>& path) {
  validate();
  QAction* a = find(path);
  if (!a || a->menu()) return std::nullopt;
  return ItemState{a->isEnabled(), a->isCheckable(), a->isChecked(),
                   a->shortcut().toString(QKeySequence::PortableText).toStdString()};
}

bool MainMenu::trigger(const std::vector<std::string_view>& path) {
  validate();
  QAction* a = find(path);
  if (!a || a->menu() || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

}  // namespace platform::host
