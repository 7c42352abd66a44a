#pragma once
// The share link of a free product: the invitation page with the Base64 of
// user id;product key;bundle identifier as its data, not escaped further.
#include <string>

std::string ShareLink(const std::string& productKey);
