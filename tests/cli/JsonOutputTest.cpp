// The JSON text every --json command prints: project text decoded wherever it
// stands, keys in the order they were added.

#include "JsonOutput.h"

#include <gtest/gtest.h>

TEST(JsonOutput, DecodesProjectTextInValuesKeysAndNestedArrays) {
    Json document = Json::object();
    document["name"] = "Presse S\xfc"
                       "d";
    document["S\xe4ge"] = Json::array({"a\x7f", Json::array({"\xe9", 3}), nullptr});
    document["last"] = Json{{"plain", "ok"}, {"\xff", true}};
    EXPECT_EQ(JsonText(document, true),
              "{\"name\":\"Presse S\\u00fcd\",\"S\\u00e4ge\":[\"a\\u007f\",[\"\\u00e9\",3],null],"
              "\"last\":{\"plain\":\"ok\",\"\\u00ff\":true}}");
}
