#pragma once
// The tutorial overlay. So far whether it is showing, which the garage's keys respect.
class ShowTutorial {
public:
    static inline bool visible = false;
    static bool IsVisible() { return visible; }
};
