#pragma once
// Reply records of "get_config.jsp".
#include <string>
#include <vector>

#include "core/ReadReply.h"

struct ConfigVariable {
    std::string key;
    std::string value;   // every value is text; the reader parses it
};
REPLY_RECORD(ConfigVariable, key, value)

struct ProductConfiguration {
    std::string id;          // a car or item id
    int maxAdCount = 0;      // rewarded videos that unlock the product
    int maxShareCount = 0;   // shares that unlock the product
};
REPLY_RECORD(ProductConfiguration, id, maxAdCount, maxShareCount)

struct ConfigVariableReply {
    double MultiVersion = 0;
    std::vector<ProductConfiguration> ProductConfig;
    std::vector<ConfigVariable> Variables;
    std::string Error;   // empty on success
};
REPLY_RECORD(ConfigVariableReply, MultiVersion, ProductConfig, Variables, Error)
