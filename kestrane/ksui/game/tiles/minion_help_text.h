// The captions of the minion help popup, each in the longest form its label can show: "Hand Dmg: 4", then
// "Hand: 4", then "H: 4"; hit points as "HP: 7/9", else "HP: 7 9". Whether a text fits is the label's
// measurement, handed in.
#pragma once

#include <functional>
#include <string>

using TextFits = std::function<bool(const std::string& text)>;

// Empty value: empty caption. When no form fits, the shortest.
std::string FitCaption(const std::string& a, const std::string& b, const std::string& c,
                       const std::string& value, const std::string& separator, const TextFits& fits);
std::string FitHitPointCaption(const std::string& caption, int current, int maximum,
                               const std::string& separator, const TextFits& fits);
// "prefix: value", or the value alone for an empty prefix.
std::string LabelCaption(const std::string& prefix, const std::string& value);
