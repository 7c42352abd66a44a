#pragma once
// The plate shop: a carousel of plate models, a code and a number typed by the player, a
// price from their lengths and mirror symmetry, and the purchase paid from "Money". Bought
// plates are stored per profile as unique codes with seven keys each.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "garage/PlateData.h"

class UIInputDynamic;
class UILabelDynamic;
class UIGridSelected;
class PlateInformations;

class NumberPlateSystem : public engine::Behaviour {
public:
    bool validate = false;
    engine::Ref<UIInputDynamic> plateCode;
    engine::Ref<UIInputDynamic> plateNumber;
    engine::Ref<UILabelDynamic> platePrice;
    engine::Ref<UILabelDynamic> message;
    int finalPrice = 0;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<engine::GameObject> buyButton;
    std::vector<PlateData> purchasedPlates;
    bool purchasedLoaded = false;
    std::string PurchasedPlatesKey = "PurchasedPlates";

    NumberPlateSystem();

    static std::vector<PlateData> getPurchasedPlates(const std::string& key);
    static std::string setPurchasedPlates(const std::string& key, const std::vector<PlateData>& list);

    static int calculateNumberPrice1(const std::string& number);
    static int calculateNumberPrice2(const std::string& number);
    static int calculateCodePrice1(const std::string& code);
    static int calculateCodePrice2(const std::string& code);
    static bool IsPalindrome(const std::string& text);
    static int CountStringOccurrences(const std::string& text, const std::string& pattern);
    // A 32-bit integer, white space around it and a sign allowed.
    static bool ParsesAsInt32(const std::string& text);
    bool validatePlateCode() const { return true; }

    void UpdatePlate();
    void UpdatePrice();
    bool canPurchase();
    bool validatePlateNumber();
    void Purchase();
    void OnInputChanged(std::string character);
    void OnSelectItem(engine::GameObject* item);

    std::string CodeText() const;
    std::string NumberText() const;

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    PlateInformations* Selected() const;
    void ShowError(const std::string& key);
    void LoadPurchased();
};
