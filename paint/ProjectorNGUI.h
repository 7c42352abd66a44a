#pragma once
// The garage's decal editor. So far only whether it is editing.
class ProjectorNGUI {
public:
    static inline bool EditMode = false;
};
