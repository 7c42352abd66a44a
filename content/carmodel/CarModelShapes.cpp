/*
 * Holds the measures of the catalogue's cars in one table and looks them up by model name. The
 * table is built on the first call, kept for the life of the program and never changed, so the
 * references handed out stay valid. A lookup first strips quality and clone suffixes, then takes
 * the first row whose asset or id matches exactly. Anything else falls back to the first row,
 * which is why the table must never be empty and its order matters.
 */
#include "content/carmodel/CarModelShapes.h"

namespace content {
namespace {

// Sets only the two names; the measures keep the defaults in CarShape, so each row below lists
// just what differs from them.
CarShape Shape(const char* id, const char* asset) {
    CarShape s;
    s.id = id;
    s.asset = asset;
    return s;
}

std::vector<CarShape> BuildTable() {
    std::vector<CarShape> t;
    // The landed car: its wheels sit where the session car's wheel colliders are.
    t.push_back(Shape("car_challenger", "Dodge_Challenger"));
    {   // A low coupe with a long bonnet and a fastback.
        CarShape s = Shape("car_gt", "Brimhalt_GT");
        // The four cabin positions are shares of the half length and must fall from front to back:
        // screenBase, roofFront, roofBack, rearBase. Here half the length is 2.15 m, so the
        // windscreen's foot is at 0.32 * 2.15 = 0.69 m and the rear window's at -1.68 m.
        s.length = 4.3f, s.roofHeight = 1.18f, s.beltHeight = 0.8f, s.noseHeight = 0.62f, s.tailHeight = 0.78f;
        s.screenBase = 0.32f, s.roofFront = -0.08f, s.roofBack = -0.42f, s.rearBase = -0.78f;
        s.wheelRadius = 0.36f, s.halfWheelbase = 1.35f, s.roofWidth = 0.7f;
        t.push_back(s);
    }
    {   // A tall hatch on big wheels.
        CarShape s = Shape("car_rally", "Tavrosk_Rally");
        s.length = 3.9f, s.roofHeight = 1.42f, s.sill = 0.36f, s.beltHeight = 0.92f, s.noseHeight = 0.8f;
        s.tailHeight = 0.92f, s.screenBase = 0.5f, s.roofFront = 0.22f, s.roofBack = -0.72f, s.rearBase = -0.88f;
        // Unlike the cabin positions, halfWheelbase is in metres, so a shorter car needs it
        // checked by hand: the front wheel reaches 1.2 + 0.38 = 1.58 m, inside the half length of
        // 1.95 m.
        s.wheelRadius = 0.38f, s.halfWheelbase = 1.2f, s.planTaper = 0.16f;
        t.push_back(s);
    }
    {   // A wedge: low nose, short cabin far back.
        CarShape s = Shape("jqs_jetfire", "Jetfire");
        s.length = 4.25f, s.roofHeight = 1.12f, s.beltHeight = 0.78f, s.noseHeight = 0.55f, s.tailHeight = 0.82f;
        // The roof covers 0.32 of the 2.125 m half length, about 0.68 m.
        s.screenBase = 0.2f, s.roofFront = -0.18f, s.roofBack = -0.5f, s.rearBase = -0.7f;
        s.wheelRadius = 0.34f, s.wheelWidth = 0.3f, s.halfWheelbase = 1.32f;
        t.push_back(s);
    }
    {   // A fastback with a sloping tail.
        CarShape s = Shape("jqs_speedback", "Speedback");
        s.length = 4.15f, s.roofHeight = 1.24f, s.beltHeight = 0.82f, s.noseHeight = 0.66f, s.tailHeight = 0.74f;
        s.screenBase = 0.4f, s.roofFront = 0.02f, s.roofBack = -0.3f, s.rearBase = -0.86f;
        s.wheelRadius = 0.35f, s.halfWheelbase = 1.28f;
        t.push_back(s);
    }
    {   // A muscle car with a high tail and fat tyres.
        CarShape s = Shape("jqs_reaper", "Reaper");
        s.length = 4.3f, s.roofHeight = 1.26f, s.beltHeight = 0.9f, s.noseHeight = 0.76f, s.tailHeight = 0.88f;
        s.screenBase = 0.3f, s.roofFront = -0.02f, s.roofBack = -0.5f, s.rearBase = -0.66f;
        s.wheelRadius = 0.37f, s.wheelWidth = 0.32f, s.halfWheelbase = 1.36f;
        t.push_back(s);
    }
    {   // A long saloon with a three-box line.
        CarShape s = Shape("GoldSterling", "GoldSterling");
        s.length = 4.3f, s.roofHeight = 1.34f, s.beltHeight = 0.86f, s.noseHeight = 0.74f, s.tailHeight = 0.84f;
        s.screenBase = 0.38f, s.roofFront = 0.12f, s.roofBack = -0.38f, s.rearBase = -0.56f;
        s.wheelRadius = 0.33f, s.halfWheelbase = 1.38f, s.planTaper = 0.08f;
        t.push_back(s);
    }
    {   // A flat sports car with a canopy cabin.
        CarShape s = Shape("Furai", "Furai");
        s.length = 4.2f, s.roofHeight = 1.05f, s.sill = 0.24f, s.beltHeight = 0.72f, s.noseHeight = 0.5f;
        s.tailHeight = 0.76f, s.screenBase = 0.28f, s.roofFront = -0.1f, s.roofBack = -0.36f, s.rearBase = -0.62f;
        // Both widths are shares of the body's half width, 0.9 m by default: the cabin's foot is
        // 0.72 m from the middle and the roof's edge 0.58 m.
        s.wheelRadius = 0.33f, s.halfWheelbase = 1.32f, s.roofWidth = 0.64f, s.cabinWidth = 0.8f;
        t.push_back(s);
    }
    {   // A stubby ball player: short, tall, big wheels.
        CarShape s = Shape("Nissan_Soccer", "Nissan_Soccer");
        s.length = 3.9f, s.roofHeight = 1.36f, s.sill = 0.4f, s.beltHeight = 0.94f, s.noseHeight = 0.84f;
        s.tailHeight = 0.94f, s.screenBase = 0.46f, s.roofFront = 0.16f, s.roofBack = -0.6f, s.rearBase = -0.8f;
        s.wheelRadius = 0.4f, s.wheelWidth = 0.32f, s.halfWheelbase = 1.18f, s.planTaper = 0.18f;
        t.push_back(s);
    }
    {   // A brick of a truck-like coupe.
        CarShape s = Shape("reward_bruteforce", "BruteForce");
        s.length = 4.3f, s.roofHeight = 1.4f, s.sill = 0.38f, s.beltHeight = 0.98f, s.noseHeight = 0.9f;
        s.tailHeight = 0.96f, s.screenBase = 0.36f, s.roofFront = 0.2f, s.roofBack = -0.55f, s.rearBase = -0.64f;
        s.wheelRadius = 0.39f, s.wheelWidth = 0.34f, s.halfWheelbase = 1.34f, s.roofWidth = 0.8f, s.planTaper = 0.06f;
        t.push_back(s);
    }
    return t;
}

// Tries each suffix once, in this order, so "Furai_LOW(Clone)" loses "(Clone)" and then "_LOW",
// while "Furai(Clone)_LOW" would keep its "(Clone)".
std::string Bare(std::string name) {
    for (const char* suffix : {"(Clone)", "_Garage", "_MED", "_LOW"}) {
        const std::string s = suffix;
        // The strict size test leaves a name that is nothing but a suffix as it is, so stripping
        // never yields an empty string.
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) name.resize(name.size() - s.size());
    }
    return name;
}

} // namespace

const std::vector<CarShape>& CarShapes() {
    static const std::vector<CarShape> table = BuildTable();
    return table;
}

const CarShape& CarShapeFor(const std::string& name) {
    const std::string bare = Bare(name);
    for (const CarShape& s : CarShapes())
        if (s.asset == bare || s.id == bare) return s;
    // An empty or unknown name ends here too, so a caller cannot tell a miss from a real match on
    // the first car.
    return CarShapes().front();
}

} // namespace content
