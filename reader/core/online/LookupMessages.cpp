/*
 * Encodes and decodes the line protocol between the reader and its lookup helper. Each message is
 * a compact JSON object followed by a newline, so the receiving side can split the pipe on
 * newlines. Decoding parses one line, requires an object, and rejects whatever lacks what its
 * command or state needs rather than guessing. The check boxes travel as a JSON array of exactly
 * five booleans in service order.
 */
#include "LookupMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lookup {

namespace {

const QString kShow = QStringLiteral("show");
const QString kLookUp = QStringLiteral("lookup");
const QString kRestore = QStringLiteral("restore");

QJsonArray toJson(const CheckedServices& checked) {
    QJsonArray array;
    for (bool box : checked)
        array.append(box);
    return array;
}

std::optional<CheckedServices> checkedFrom(const QJsonValue& value) {
    const QJsonArray array = value.toArray();
    // Any other length rejects the message, including a missing field, which reads as an empty
    // array.
    if (array.size() != qsizetype(CheckedServices().size()))
        return std::nullopt;
    CheckedServices checked{};
    for (std::size_t i = 0; i < checked.size(); ++i) {
        // Each element must be a real JSON boolean; a 1 or a "true" string is refused.
        if (!array[qsizetype(i)].isBool())
            return std::nullopt;
        checked[i] = array[qsizetype(i)].toBool();
    }
    return checked;
}

QByteArray line(const QJsonObject& object) {
    // Compact output holds no line breaks, so the trailing newline is the only one in the line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> objectFrom(const QByteArray& line) {
    QJsonParseError error;
    // Trimming drops the newline and any carriage return before parsing.
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

QByteArray encodeLine(const Command& command) {
    QJsonObject object{{QStringLiteral("id"), command.id}};
    switch (command.kind) {
    case Command::Kind::Show:
        object[QStringLiteral("command")] = kShow;
        break;
    case Command::Kind::LookUp:
        object[QStringLiteral("command")] = kLookUp;
        object[QStringLiteral("text")] = command.text;
        break;
    case Command::Kind::Restore:
        object[QStringLiteral("command")] = kRestore;
        object[QStringLiteral("text")] = command.text;
        object[QStringLiteral("searched")] = command.searched;
        object[QStringLiteral("checked")] = toJson(command.checked);
        break;
    }
    return line(object);
}

QByteArray encodeLine(const WindowState& state) {
    return line({{QStringLiteral("answers"), state.answers},
                 {QStringLiteral("visible"), state.visible},
                 {QStringLiteral("word"), state.word},
                 {QStringLiteral("searched"), state.searched},
                 {QStringLiteral("checked"), toJson(state.checked)}});
}

std::optional<Command> decodeCommand(const QByteArray& text) {
    const auto object = objectFrom(text);
    if (!object)
        return std::nullopt;
    const QString name = object->value(QStringLiteral("command")).toString();
    Command command;
    // Absent fields read as 0 or an empty string, so a Show with no id decodes with id 0.
    command.id = object->value(QStringLiteral("id")).toInteger();
    command.text = object->value(QStringLiteral("text")).toString();
    if (name == kShow) {
        command.kind = Command::Kind::Show;
    } else if (name == kLookUp) {
        command.kind = Command::Kind::LookUp;
    } else if (name == kRestore) {
        // Only Restore must carry a valid checked array; Show and LookUp ignore one that is
        // present.
        const auto checked = checkedFrom(object->value(QStringLiteral("checked")));
        if (!checked)
            return std::nullopt;
        command.kind = Command::Kind::Restore;
        command.searched = object->value(QStringLiteral("searched")).toString();
        command.checked = *checked;
    } else {
        return std::nullopt;
    }
    return command;
}

std::optional<WindowState> decodeState(const QByteArray& text) {
    const auto object = objectFrom(text);
    if (!object)
        return std::nullopt;
    const auto checked = checkedFrom(object->value(QStringLiteral("checked")));
    // visible must be a real boolean, while answers, word and searched fall back to 0 or empty
    // when they are missing.
    if (!checked || !object->value(QStringLiteral("visible")).isBool())
        return std::nullopt;
    return WindowState{object->value(QStringLiteral("answers")).toInteger(),
                       object->value(QStringLiteral("visible")).toBool(),
                       object->value(QStringLiteral("word")).toString(),
                       object->value(QStringLiteral("searched")).toString(), *checked};
}

} // namespace lookup
