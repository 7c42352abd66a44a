/*
 * Loads the car catalogue and then one model bundle after another, and shows the stored or next
 * car. OnStart requests the catalogue, and OnFrame waits for the single pending request, handles
 * its result and issues the next. When the last model is in, Finish picks the starting car.
 * Presses take effect only from then on, and UnLoad gives the bundles back.
 */
#include "garage/CarSelector.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/AssetBundle.h"
#include "engine/ui/UILabel.h"
#include "garage/AssetBundleManager.h"
#include "garage/OlderSceneRules.h"
#include "garage/ShowCarModel.h"

namespace {
constexpr const char* kCatalogue = "allCars";
constexpr const char* kTemplateExtension = ".template";
} // namespace

engine::GameObject* BundleMainTemplate(const engine::AssetBundleCreateRequest* request) {
    if (!request || !request->isDone() || !request->assetBundle) return nullptr;
    engine::AssetBundle& bundle = *request->assetBundle;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception, and the function returns null below.
    for (const auto& entry : std::filesystem::directory_iterator(bundle.folder(), ec)) {
        const std::string file = entry.path().filename().string();
        const std::string ext = kTemplateExtension;
        // "sedan.template" is kept as "sedan"; the strict size test drops a file named only
        // ".template".
        if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
            names.push_back(file.substr(0, file.size() - ext.size()));
    }
    if (names.empty()) return nullptr;
    // Directory order is unspecified, so the smallest name is taken to get the same template every
    // time.
    return bundle.LoadTemplate(*std::min_element(names.begin(), names.end()));
}

CarSelector::CarSelector() {
    RegisterMessage("OnPress", &CarSelector::OnPress);
    RegisterMessage("OnObjectMouseDown", &CarSelector::OnObjectMouseDown);
}

void CarSelector::Label(const std::string& text) {
    if (loadingLabel) loadingLabel->SetText(text);
}

void CarSelector::OnStart() {
    Label("start Loading Cars");
    Label("befor get files of cars " + AssetBundleManager::GetPath(kCatalogue));
    pending_ = AssetBundleManager::Get(kCatalogue);
    stage_ = Stage::Catalogue;
}

void CarSelector::OnFrame() {
    // Stage::Done is also the initial stage, which keeps this idle until OnStart has made the
    // first request.
    if (stage_ == Stage::Done || !pending_ || !pending_->isDone()) return;
    if (stage_ == Stage::Catalogue) {
        engine::GameObject* main = BundleMainTemplate(pending_.get());
        CarBodyModels* models = main ? main->GetComponent<CarBodyModels>() : nullptr;
        pending_.reset();
        if (!models) {
            Label("all cars is null");
            stage_ = Stage::Done;
            return;
        }
        body_models_names = models->cars;
        Label("after get files of cars");
        if (body_models_names.empty()) {
            Label("no cars found");
            stage_ = Stage::Done;
            return;
        }
        Label(std::to_string(body_models_names.size()) + " files found");
        // One slot per name, sized in advance, so an index found in the names also fits the
        // models. A bundle without a template leaves its slot null.
        body_models.assign(body_models_names.size(), nullptr);
        stage_ = Stage::Models;
        next_ = 0;
    } else {
        body_models[next_] = BundleMainTemplate(pending_.get());
        // Recorded even if no template was found, because the bundle was requested and UnLoad must
        // release it.
        loaded.push_back(body_models_names[next_]);
        pending_.reset();
        ++next_;
    }
    if (next_ < body_models_names.size()) {
        Label("loading " + AssetBundleManager::GetPath(body_models_names[next_]));
        pending_ = AssetBundleManager::Get(body_models_names[next_]);
        return;
    }
    Finish();
}

void CarSelector::Finish() {
    stage_ = Stage::Done;
    current_body_model = PlayerPrefsWrapper::GetString("car_body_model");
    if (current_body_model.empty()) {
        // front() is valid here: OnFrame stops before Finish when the catalogue lists no cars.
        current_body_model = body_models_names.front();
        PlayerPrefsWrapper::SetString("car_body_model", current_body_model);
    }
    Debug::Log("setting car body model " + current_body_model);
    // A stored name may be absent from the catalogue. The first car is then shown, but the stored
    // choice is not rewritten.
    if (std::find(body_models_names.begin(), body_models_names.end(), current_body_model) == body_models_names.end()) {
        Label("stored Car is null");
        current_body_model = body_models_names.front();
    }
    Show();
    Label("loading done");
}

void CarSelector::OnPress(bool pressed) {
    if (pressed) ShowNext();
}

void CarSelector::ShowNext() {
    // A failed catalogue load also ends in Stage::Done, so the empty list needs its own test.
    if (stage_ != Stage::Done || body_models_names.empty()) return;
    current_body_model = oldscenes::NextModelName(body_models_names, current_body_model);
    Show();
}

void CarSelector::Show() {
    const auto it = std::find(body_models_names.begin(), body_models_names.end(), current_body_model);
    if (it == body_models_names.end()) return;
    const engine::GameObject* templ = body_models[static_cast<std::size_t>(it - body_models_names.begin())].get();
    // The car on show is handed in and the returned one takes its place in the member.
    car = ShowCarModel(gameObject(), car.get(), templ, current_body_model, false);
}

void CarSelector::UnLoad() {
    for (const std::string& name : loaded) AssetBundleManager::Unload(name);
    loaded.clear();
    // The catalogue is never added to loaded, so it is released separately.
    AssetBundleManager::Unload(kCatalogue);
}

void CarSelector::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(car);
    map.Remap(loadingLabel);
    for (auto& m : body_models) map.Remap(m);
}
