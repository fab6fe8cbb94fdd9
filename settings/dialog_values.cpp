/*
 * Checks the settings dialog's typed numbers in a fixed order and reports the first one that is
 * not a whole number of at least 1.
 */
#include "settings/dialog_values.h"

#include "core/number_text.h"

namespace DialogValues {

std::optional<QString> whyRefused(const QString& value, const Messages& messages) {
    const std::optional<int> number = NumberText::toInt(value);
    if (!number) {
        return messages.text(Messages::Id::NotWholeNumber);
    }
    if (*number < 1) {
        return messages.text(Messages::Id::MustBeOneOrMore);
    }
    return std::nullopt;
}

std::optional<Refusal> check(const Numbers& n, const Numbers& names, const Messages& messages) {
    // Each field's name sits beside its value, in the order refusals are looked for: "0" in
    // pauseCommand is refused as below 1 before any later field is read.
    const std::pair<const QString*, const QString*> fields[] = {
        {&names.pauseCommand, &n.pauseCommand}, {&names.pauseReboot, &n.pauseReboot},
        {&names.timerStep, &n.timerStep},       {&names.timerAmbit, &n.timerAmbit},
        {&names.stepMouse, &n.stepMouse},       {&names.stepMouseClick, &n.stepMouseClick},
        {&names.repeatWindow, &n.repeatWindow}};
    for (const auto& [name, value] : fields) {
        if (std::optional<QString> reason = whyRefused(*value, messages)) {
            return Refusal{*name, *value, *reason};
        }
    }
    return std::nullopt;
}

}  // namespace DialogValues
