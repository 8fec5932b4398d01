/*
 * Keeps typed settings under string keys: in memory, in an overlay over another store, or in an
 * INI file through QSettings. For the file, encode() turns a value into one tagged string and
 * decode() reads it back. After close() the INI store still answers, opening the file anew for
 * each call.
 */
#include "Platform/Services/DefaultsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QString>

#include <charconv>
#include <cstdio>

namespace platform::services {

std::optional<DefaultsValue> InMemoryDefaultsStore::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void InMemoryDefaultsStore::setValue(const std::string& key, const DefaultsValue& value) { values_[key] = value; }

void InMemoryDefaultsStore::remove(const std::string& key) { values_.erase(key); }

// A key found in changes_ settles the answer; base_ is asked only about the others.
std::optional<DefaultsValue> OverlayDefaultsStore::value(const std::string& key) const {
    if (auto it = changes_.find(key); it != changes_.end()) return it->second;
    return base_->value(key);
}

namespace {

// Stored form: a type letter, ':' and the value ("b:1", "i:42", "d:0.5", "s:text", "a:[...]").
QString encode(const DefaultsValue& value) {
    // The INI file hands back plain text, so the letter keeps types apart: true, the integer 1 and
    // the string "1" are stored as "b:1", "i:1" and "s:1".
    struct Visitor {
        QString operator()(bool v) const { return v ? QStringLiteral("b:1") : QStringLiteral("b:0"); }
        QString operator()(std::int64_t v) const { return QStringLiteral("i:") + QString::number(v); }
        QString operator()(double v) const {
            char buffer[64];
            // Writes the shortest text that reads back as the same double, whatever the locale:
            // 0.1 is stored as "d:0.1". The buffer is not null-terminated, hence the explicit
            // length below.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            return QStringLiteral("d:") + QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
        }
        QString operator()(const std::string& v) const { return QStringLiteral("s:") + QString::fromStdString(v); }
        QString operator()(const std::vector<std::string>& v) const {
            QJsonArray array;
            for (const auto& element : v) array.append(QString::fromStdString(element));
            return QStringLiteral("a:") + QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
        }
    };
    return std::visit(Visitor{}, value);
}

std::optional<DefaultsValue> decode(const QString& stored) {
    // Text without a tag, such as "hello", is taken as a string as it stands. An unknown letter,
    // as in "x:1", is treated alike below, with its prefix kept.
    if (stored.size() < 2 || stored[1] != QLatin1Char(':')) return DefaultsValue(stored.toStdString());
    const QString body = stored.mid(2);
    switch (stored[0].toLatin1()) {
        case 'b': return DefaultsValue(body == QLatin1String("1"));
        case 'i': {
            bool ok = false;
            // The whole text has to be a number in the 64-bit range; "i:42x" gives no value.
            qlonglong v = body.toLongLong(&ok);
            if (ok) return DefaultsValue(static_cast<std::int64_t>(v));
            return std::nullopt;
        }
        case 'd': {
            std::string text = body.toStdString();
            double v = 0;
            auto result = std::from_chars(text.data(), text.data() + text.size(), v);
            if (result.ec == std::errc()) return DefaultsValue(v);
            return std::nullopt;
        }
        case 's': return DefaultsValue(body.toStdString());
        case 'a': {
            QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
            // Malformed JSON yields a document that is not an array, so it ends here as well. In a
            // valid array, elements other than strings are skipped: ["a",1,"b"] gives "a" and "b".
            if (!document.isArray()) return std::nullopt;
            std::vector<std::string> elements;
            for (const auto& element : document.array()) {
                if (element.isString()) elements.push_back(element.toString().toStdString());
            }
            return DefaultsValue(std::move(elements));
        }
        default: return DefaultsValue(stored.toStdString());
    }
}

}  // namespace

struct IniDefaultsStore::Impl {
    explicit Impl(const std::filesystem::path& file)
        : path(QString::fromStdString(file.string())), settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

    // Calls `use` with the open file object; once closed, with one made for this call alone.
    template <class Use>
    decltype(auto) with(Use&& use) {
        if (settings) return use(*settings);
        // Destroyed when this call returns, so the result of use must not refer into it; value()
        // gets its QVariant by value.
        QSettings once(path, QSettings::IniFormat);
        return use(once);
    }

    // Has to stay declared before settings, whose initialiser reads it.
    QString path;
    std::unique_ptr<QSettings> settings;
};

IniDefaultsStore::IniDefaultsStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>(file)) {}

IniDefaultsStore::~IniDefaultsStore() { close(); }

std::optional<DefaultsValue> IniDefaultsStore::value(const std::string& key) const {
    QVariant stored = impl_->with([&](QSettings& settings) { return settings.value(QString::fromStdString(key)); });
    // A missing key gives an invalid QVariant. Text that decode() rejects also ends as no value,
    // so callers cannot tell the two apart.
    if (!stored.isValid()) return std::nullopt;
    return decode(stored.toString());
}

// Every change goes to disk at once (QSettings replaces the file atomically), so nothing waits on
// an event loop or is lost when the process ends abruptly.
void IniDefaultsStore::setValue(const std::string& key, const DefaultsValue& value) {
    impl_->with([&](QSettings& settings) {
        settings.setValue(QString::fromStdString(key), encode(value));
        settings.sync();
    });
}

void IniDefaultsStore::remove(const std::string& key) {
    impl_->with([&](QSettings& settings) {
        settings.remove(QString::fromStdString(key));
        settings.sync();
    });
}

void IniDefaultsStore::flush() {
    // setValue() and remove() already sync, so what this adds is picking up changes other programs
    // made to the file.
    impl_->with([](QSettings& settings) { settings.sync(); });
}

void IniDefaultsStore::close() {
    // A second close(), such as the one from the destructor, does nothing.
    if (!impl_->settings) return;
    impl_->settings->sync();
    impl_->settings.reset();
}

bool IniDefaultsStore::isOpen() const { return impl_->settings != nullptr; }

}  // namespace platform::services
