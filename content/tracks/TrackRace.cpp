#include "content/tracks/TrackRace.h"

#include <algorithm>
#include <string>

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "content/PaintableCar.h"
#include "content/TestCarAI.h"
#include "content/carmodel/CarModelShapes.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "garage/RacingHUD.h"
#include "paint/TextureProjector.h"
#include "race_view/challenges/RacingSystem.h"
#include "session/GameSession.h"
#include "ui/LoadLevelOnMouse.h"

namespace content::tracks {
namespace race {

using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;

constexpr const char* kGarageScene = "MainmenuGarage";

engine::UILabel* Counter(GameObject* parent, const std::string& name, const std::string& caption, Vector2 pos, int depth) {
    theme::Text(parent, name + "Caption", caption, pos + Vector2(0, 16), TextSize::kSmall, Colours::kTextDim, depth);
    return theme::Literal(parent, name, "", pos - Vector2(0, 12), TextSize::kBody, Colours::kText, depth);
}

// The race's board in the top left, clear of the driving HUD's buttons, and the result panel.
RacingHUD* BuildRaceHud() {
    GameObject* root = theme::UiRoot("racingHUD", 12.0f);
    auto* hud = root->AddComponent<RacingHUD>();
    GameObject* live = theme::Node(root, "UI Root (3D)");
    theme::Panel(live, "Board", {-430, 312}, {380, 76}, 1);
    hud->lapCounter = Counter(live, "Lap", "race_Lap", {-555, 312}, 2);
    hud->order = Counter(live, "Position", "race_Place", {-430, 312}, 2);
    hud->time = Counter(live, "Time", "Time", {-305, 312}, 2);

    GameObject* result = theme::Node(root, "UI Root (2D)");
    theme::Panel(result, "Background", {}, {520, 340}, 10);
    theme::Text(result, "Title", "Race over", {0, 120}, TextSize::kTitle, Colours::kText, 12);
    hud->finalPosLabel = Counter(result, "FinalPosition", "race_Place", {-120, 40}, 12);
    hud->finalTimeLabel = Counter(result, "FinalTime", "Time", {120, 40}, 12);
    hud->finalScoreValue = Counter(result, "FinalScore", "Score", {0, -40}, 12);
    GameObject* garage = theme::Button(result, "ResultGarage", "Garage", {0, -120}, {200, 48}, 12);
    garage->AddComponent<LoadLevelOnMouse>()->levelName = kGarageScene;
    result->SetActive(false);
    hud->finalResultHud = result;
    return hud;
}

// A computer racer on the track's own racing line, with a catalogue car's body.
GameObject* BuildRacer(const SpawnPose& place, int index) {
    GameObject* car = BuildTestCarAI(place.position, place.rotation, {false});
    car->SetName("TrackRacer" + std::to_string(index));
    car->AddComponent<TextureProjector>();
    const auto& shapes = CarShapes();
    if (!shapes.empty()) AddPaintableBody(car, shapes[static_cast<std::size_t>(index + 1) % shapes.size()]);
    // Each in its own paint, to tell them from the player's car and from each other.
    static const engine::Color kPaints[] = {{0.85f, 0.15f, 0.12f, 1.0f}, {0.15f, 0.35f, 0.85f, 1.0f}, {0.2f, 0.7f, 0.25f, 1.0f}};
    engine::Transform* shell = car->transform()->Find("PaintableBody/BodyShell");
    auto* renderer = shell ? shell->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer && renderer->sharedMaterial()) {
        auto paint = std::make_shared<engine::Material>(*renderer->sharedMaterial());
        paint->SetColor(kPaints[index % 3]);
        renderer->sharedMaterials[0] = paint;
    }
    return car;
}

// Waits for the player's car on the grid, then puts the computer drivers beside it and starts
// the race: the race system holds everyone for its count, then follows laps and places. The
// lap board counts the lap being driven; the start line is crossed once leaving the grid.
class TrackRaceStart : public engine::Behaviour {
public:
    std::vector<SpawnPose> places;
    engine::Ref<RacingHUD> hud;

protected:
    void OnFrame() override {
        if (race_) {
            ShowLap();
            return;
        }
        GameSession* session = GameSession::Instance.get();
        GameObject* car = session ? session->PlayerCar() : nullptr;
        if (!car || !car->GetComponent<engine::Rigidbody>()) return;
        Start(car);
    }
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(hud);
        map.Remap(race_);
    }

private:
    void Start(GameObject* car) {
        auto* measure = car->GetComponent<AI4UlvekVehiclePhysics>();
        if (!measure) {
            measure = car->AddComponent<AI4UlvekVehiclePhysics>();
            measure->applyInput = false;   // it only measures the player's progress
            ProRacingAI& ai = measure->AI;
            ai.racingLineFiles.clear();     // the scene's racing line
            ai.respawn = RespawnParameters{};
            ai.vehicleSize = 4.2f;
            ai.Init(measure->rigidbody());
        }
        race_ = GameObject::Create("racingSystem")->AddComponent<RacingSystem>();
        race_->requiredLapNumber = kRaceLaps + 1;
        race_->MessageStyle.fontSize = 36;
        race_->MessageStyle.alignment = engine::TextAnchor::UpperCenter;
        race_->MessageStyle.normal.textColor = engine::Color(1.0f, 0.86f, 0.2f, 1.0f);
        race_->MessageStyle.padding = {0, 0, 110, 0};
        race_->CarObject(car);
        for (int i = 0; i < kRaceDrivers && i < static_cast<int>(places.size()); ++i)
            race_->AddAiCar(BuildRacer(places[static_cast<std::size_t>(i)], i));
        if (hud) {
            hud->racingSystem = race_;
            hud->Car(car);
            lap_ = hud->lapCounter;
            hud->lapCounter.Reset();   // shown here, as the lap being driven
        }
    }
    void ShowLap() {
        if (!lap_) return;
        const int lap = std::clamp(race_->lapNumber, 1, kRaceLaps);
        lap_->SetText(std::to_string(lap) + "/" + std::to_string(kRaceLaps));
    }

    engine::Ref<RacingSystem> race_;
    engine::Ref<engine::UILabel> lap_;
};

} // namespace race

SpawnPose RacePlayerPlace(const std::vector<SpawnPose>& grid) {
    if (grid.empty()) return {};
    return grid[std::min<std::size_t>(kRaceDrivers, grid.size() - 1)];
}

void AddTrackRace(const std::vector<SpawnPose>& grid) {
    auto* start = engine::GameObject::Create("TrackRace")->AddComponent<race::TrackRaceStart>();
    start->places = grid;
    start->hud = race::BuildRaceHud();
}

} // namespace content::tracks
