#pragma once
// The stand-in's news: the welcome item a fresh data folder starts with, its two pictures
// (drawn in memory at start) and the rule that gives a relative picture or link address the
// stand-in's web base.
#include <string>

struct IMNews;

namespace devserver {

inline const std::string kWelcomeIconPath = "news/welcome_icon.png";
inline const std::string kWelcomeImagePath = "news/welcome.png";

// The default news file: {"news": [the welcome item]}.
std::string DefaultNewsFile();
// The welcome item's pictures as PNG bytes: the small icon (64 x 64) and the large (360 x 240).
const std::string& WelcomeIconPng();
const std::string& WelcomeImagePng();
// An address without scheme and host gets base ("http://127.0.0.1:PORT/") in front.
std::string WithWebBase(const std::string& address, const std::string& base);
void WithWebBase(IMNews& news, const std::string& base);

} // namespace devserver
