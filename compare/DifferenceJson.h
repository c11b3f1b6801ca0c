#pragma once
// The list of differences as a JSON value, for a document that holds it
// among other things (plant status --json). Its texts are decoded from
// project text (ISO 8859-1) to UTF-8 already.

#include "DifferenceReport.h"

#include <nlohmann/json.hpp>

// The array DifferencesJson writes.
nlohmann::ordered_json DifferencesJsonValue(const ModelDifferences& list,
                                            const DifferenceWords& words = ChangeWords);
