#pragma once
// A plate model of the plate shop on a car: the player's current plate, a plate given as
// "CODE NUMBER", or a random one; the network car keeps a reference to it.
#include <string>

#include "garage/PlateModelHolder.h"

class AttachPlate : public PlateModelHolder {
public:
    std::string PurchasedPlatesKey = "PurchasedPlates";

    AttachPlate();
    void LoadPlateNow();
    void UnLoadPlateNow() { UnloadModel(); }
    // A text without a space is all code with an empty number.
    PlateData SetPlate(const std::string& text, const std::string& model);
    PlateData SetPlate(const std::string& text);
    PlateData SetRandomPlate();
    PlateData SetRandomPlate(const std::string& model);
    // Draws a catalogue entry; an empty catalogue gives an empty plate.
    PlateData setRandomPlateData();

    static std::string GetLetter();   // a to z, engine::Random
    static int GetNumber();           // 0 to 8
    static std::string RandomNumber();   // one to four digits, never a 9

protected:
    void OnDestroyed() override;

private:
    // Writes code and number into the drawn catalogue entry (shared for the run).
    PlateData OnCatalogueEntry(const std::string& code, const std::string& number);
    PlateData Show(PlateData plate);
};
