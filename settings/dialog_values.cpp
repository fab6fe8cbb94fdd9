#include "settings/dialog_values.h"

#include "core/number_text.h"

namespace {

std::optional<DialogValues::Refusal> positive(const char* field, const QString& value,
                                              const Messages& messages) {
    const std::optional<int> number = NumberText::toInt(value);
    if (!number) {
        return DialogValues::Refusal{QLatin1String(field), value,
                                     NumberText::invalidIntegerMessage(value)};
    }
    if (*number < 1) {
        return DialogValues::Refusal{QLatin1String(field), value,
                                     messages.text(Messages::Id::MustBeOneOrMore)};
    }
    return std::nullopt;
}

}  // namespace

namespace DialogValues {

std::optional<Refusal> check(const Numbers& n, const Messages& messages) {
    const std::pair<const char*, const QString*> fields[] = {
        {"Pause command", &n.pauseCommand}, {"Pause reboot", &n.pauseReboot},
        {"Timer step", &n.timerStep},       {"Timer ambit", &n.timerAmbit},
        {"Step Mouse", &n.stepMouse},       {"Step Mouse click", &n.stepMouseClick},
        {"Repeat window", &n.repeatWindow}};
    for (const auto& [field, value] : fields) {
        if (std::optional<Refusal> refusal = positive(field, *value, messages)) {
            return refusal;
        }
    }
    return std::nullopt;
}

}  // namespace DialogValues
