/*
 * Builds captions from their parts and asks the caller's predicate whether the longer forms fit,
 * falling back to the last form even if it does not; an empty predicate accepts the first form.
 */
#include "kestrane/ksui/game/tiles/minion_help_text.h"

std::string FitCaption(const std::string& a, const std::string& b, const std::string& c,
                       const std::string& value, const std::string& separator, const TextFits& fits) {
    if (value.empty())
        return {};
    const std::string forms[] = {a + b + c + separator + value, a + b + separator + value,
                                 a + separator + value};
    // The test for an empty predicate must come first, since calling an empty std::function
    // throws.
    for (const std::string& form : forms)
        if (!fits || fits(form))
            return form;
    return forms[2];
}

std::string FitHitPointCaption(const std::string& caption, int current, int maximum,
                               const std::string& separator, const TextFits& fits) {
    const std::string head = caption + separator + std::to_string(current);
    const std::string slash = head + "/" + std::to_string(maximum);
    if (!fits || fits(slash))
        return slash;
    // Has as many characters as the slash form, so it gains room only where the font draws a space
    // narrower than a slash.
    return head + " " + std::to_string(maximum);
}

std::string LabelCaption(const std::string& prefix, const std::string& value) {
    return prefix.empty() ? value : prefix + ": " + value;
}
