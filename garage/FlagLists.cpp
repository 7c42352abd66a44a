/*
 * Builds flag pickers in two ways and turns taps into a selection. ObjectsPadding, at start, hands
 * the scene's "FlagPrefab" to its direct children that carry flagInformation; such a child clones
 * it below itself and shows its selected state by tint and scale. Reposition then orders those
 * children by code and sets them out in rows. CountrySelection builds its grid items from the
 * asset names of the flag folder instead, and a tap on one returns as an "OnCountrySelect" message
 * whose item name goes to OnSelection.
 */
#include "garage/FlagLists.h"

#include <algorithm>
#include <vector>

#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"
#include "paint/MoveSelectionGUI.h"
#include "ui/UIButtonTriggered.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

constexpr std::size_t kPrefix = 5;   // "flag_"

// Drops the first five characters without checking what they are: "flag_fr" gives "fr". A name of
// five characters or fewer gives an empty code.
std::string CodeOf(const std::string& fileName) { return fileName.size() > kPrefix ? fileName.substr(kPrefix) : ""; }

void Tint(engine::GameObject* root, engine::Color c) {
    if (auto* picture = root->GetComponentInChildren<engine::UITexture>(true)) picture->SetColor(c);
    if (auto* label = root->GetComponentInChildren<engine::UILabel>(true)) {
        if (auto* dynamic = label->gameObject()->GetComponent<UILabelDynamic>()) dynamic->SetColor(c);
        label->SetColor(c);
    }
}

} // namespace

// ---- flagInformation

flagInformation::flagInformation() {
    // Selection arrives by message name, so these strings must stay equal to the ones the sender
    // uses.
    RegisterMessage("OnSelectItem", &flagInformation::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &flagInformation::OnUnSelectItem);
}

std::string flagInformation::Code() const { return CodeOf(fileName); }

void flagInformation::clearContent() { QVStandardExt::UTILES::ClearChildren(transform()); }

// Safe to call again, since the old content is cleared first. With a null template the item stays
// empty but still takes its selected or unselected look.
void flagInformation::createContent(const engine::GameObject* itemTemplate) {
    clearContent();
    if (itemTemplate) {
        engine::GameObject* copy = engine::Instantiate(itemTemplate, transform(), false);
        copy->SetActive(true);
        copy->transform()->SetLocalPosition(engine::Vector3::zero());
        if (auto* name = ZDUtiles::findChildByName<UILabelDynamic>(copy, "Country Name", false)) name->SetTextKey(Code());
        if (auto* flag = ZDUtiles::findChildByName<UITextureDynamic>(copy, "Flag", false)) flag->SetFile(fileName);
        // Read before the selection below enlarges the copy, so originalScale stays the template's
        // own scale and the 1.5 factor does not build up over rebuilds.
        originalScale = copy->transform()->localScale();
    }
    // A new copy comes with the template's colours and scale, so the state held from before the
    // rebuild is applied to it again.
    if (selected) OnSelectItem();
    else OnUnSelectItem();
}

void flagInformation::OnSelectItem() {
    selected = true;
    Tint(gameObject(), engine::Color(1, 1, 1, 1));
    // Scales from originalScale rather than from the current scale, so selecting an item twice
    // still leaves it at 1.5 times. The count check covers an item whose content was not created
    // yet.
    if (transform()->childCount() > 0) transform()->GetChild(0)->SetLocalScale(originalScale * 1.5f);
}

void flagInformation::OnUnSelectItem() {
    selected = false;
    Tint(gameObject(), engine::Color(0.5f, 0.5f, 0.5f, 0.25f));
    if (transform()->childCount() > 0) transform()->GetChild(0)->SetLocalScale(originalScale);
}

// ---- ObjectsPadding

void ObjectsPadding::OnStart() {
    engine::GameObject* itemTemplate = engine::GameObject::Find("FlagPrefab");
    if (!itemTemplate) return;
    for (engine::Transform* child : transform()->children())
        if (auto* flag = child->gameObject()->GetComponent<flagInformation>()) flag->createContent(itemTemplate);
}

// Returns negative, zero or positive. With a flag only on b the result is 0 - 1 = -1, so a comes
// first; with none on either it is 0. The renaming happens only when both sides have a flag.
int ObjectsPadding::CompareGoByCountryName(engine::GameObject* a, engine::GameObject* b) {
    auto* fa = a ? a->GetComponent<flagInformation>() : nullptr;
    auto* fb = b ? b->GetComponent<flagInformation>() : nullptr;
    if (!fa || !fb) return (fa ? 1 : 0) - (fb ? 1 : 0);
    const std::string ca = fa->Code(), cb = fb->Code();
    a->SetName(ca + "_Flag");
    b->SetName(cb + "_Flag");
    return ca.compare(cb) < 0 ? -1 : ca == cb ? 0 : 1;
}

void ObjectsPadding::Reposition() {
    std::vector<engine::GameObject*> items;
    for (engine::Transform* child : transform()->children()) items.push_back(child->gameObject());
    // The stable sort keeps items that compare equal, such as those without a flag, in their child
    // order. Only local positions change afterwards, not the order of the children.
    std::stable_sort(items.begin(), items.end(),
                     [](engine::GameObject* a, engine::GameObject* b) { return CompareGoByCountryName(a, b) < 0; });
    // A column count below one lays the list out in one column.
    const int columns = std::max(colums, 1);
    // Fills row by row. With 5 columns, item 7 lands in column 7 % 5 = 2 and row 7 / 5 = 1, at x =
    // 2 * padding.x and y = padding.y.
    for (std::size_t k = 0; k < items.size(); ++k) {
        const int i = static_cast<int>(k);
        items[k]->transform()->SetLocalPosition(
            {padding.x * static_cast<float>(i % columns), padding.y * static_cast<float>(i / columns), 0.0f});
    }
}

// ---- CountrySelection

CountrySelection::CountrySelection() { RegisterMessage("OnCountrySelect", &CountrySelection::OnCountrySelect); }

void CountrySelection::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(draggableCamera);
    map.Remap(Selector);
}

// Adds to whatever the grid already holds, so call Clear first when filling it again.
void CountrySelection::FillCountryList() {
    if (!grid) return;
    const std::string folder = "theme1/HD/flags/";
    for (const std::string& asset : engine::Resources::AssetNames(folder)) {
        const std::string name = asset.substr(folder.size());
        // Keeps only entries lying directly in the folder: "theme1/HD/flags/flag_fr" becomes
        // "flag_fr", while a name with a further slash belongs to a subfolder and is skipped.
        if (name.empty() || name.find('/') != std::string::npos) continue;
        auto* item = engine::GameObject::Create(name);
        item->SetLayer(grid->gameObject()->layer());
        item->transform()->SetParent(grid->transform(), false);
        item->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        auto* flag = engine::GameObject::Create("flag");
        flag->SetLayer(item->layer());
        flag->transform()->SetParent(item->transform(), false);
        flag->AddComponent<engine::UITexture>();
        // The path given here leaves out the "theme1/HD/" part of the folder listed above.
        flag->AddComponent<UITextureDynamic>()->SetFile("flags/" + name);
        item->AddComponent<engine::UIDragCamera>()->draggableCamera = draggableCamera;
        item->AddComponent<engine::UIBoxCollider>();
        auto* button = item->AddComponent<UIButtonMessageObject>();
        // The button sends its message to this object with the item as parameter, which is how
        // OnCountrySelect learns which flag was tapped.
        button->target = gameObject();
        button->functionName = "OnCountrySelect";
        button->parameter = item;
    }
    grid->Reposition();
}

void CountrySelection::OnCountrySelect(engine::GameObject* item) {
    if (!item) return;
    Debug::Log("OnCountrySelect : " + item->name(), this);
    if (Selector) Selector->Select(item);
    // The item was named after its asset, so the listener receives the name with its prefix, for
    // example "flag_fr" and not "fr".
    if (OnSelection) OnSelection(item->name());
}

void CountrySelection::Clear() {
    if (grid) QVStandardExt::UTILES::ClearChildren(grid->transform());
}
