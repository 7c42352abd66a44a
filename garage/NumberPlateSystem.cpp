/*
 * Prices, checks and sells plates made of a typed code and number. Each typing or selection
 * message runs UpdatePlate, which trims the fields and shows the text on the selected model, and
 * then UpdatePrice, which sets finalPrice and lets canPurchase decide on the buy button and the
 * message. Purchase repeats that check, appends to purchasedPlates, stores the whole list and
 * takes the price from "Money". The stored list is read once on demand; after that the copy in
 * memory is the one checked and written back.
 */
#include "garage/NumberPlateSystem.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/Utf16.h"
#include "engine/GameObject.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "garage/PlateInformations.h"
#include "startup/AppEngineUtility.h"
#include "ui/TypedText.h"
#include "ui/UIGridSelected.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace {

// Length is counted in UTF-16 units, not bytes, so an accented letter stored as one unit counts
// once although it takes two bytes in UTF-8. Shorter texts cost more: a number of three units
// takes table[2], 2500. An empty text or one longer than five units costs 0.
int PriceByLength(const std::string& text, const int (&table)[5]) {
    const std::size_t n = Utf16::FromUtf8(text).size();
    return n >= 1 && n <= 5 ? table[n - 1] : 0;
}

constexpr int kNumberPrices[5] = {10000, 5000, 2500, 500, 100};
constexpr int kCodePrices[5] = {1000, 500, 250, 100, 10};

std::string Cut(const std::string& text, int maxChars) {
    // A limit of zero or less means no limit.
    if (maxChars <= 0) return text;
    return TypedText::FirstCharacters(text, static_cast<std::size_t>(maxChars));
}

} // namespace

NumberPlateSystem::NumberPlateSystem() {
    RegisterMessage("OnInputChanged", &NumberPlateSystem::OnInputChanged);
    RegisterMessage("OnSelectItem", &NumberPlateSystem::OnSelectItem);
    RegisterMessage("Purchase", &NumberPlateSystem::Purchase);
}

void NumberPlateSystem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(plateCode);
    map.Remap(plateNumber);
    map.Remap(platePrice);
    map.Remap(message);
    map.Remap(grid);
    map.Remap(buyButton);
}

// The value under the key is a list of unique codes separated by spaces, and each code is the
// prefix of seven further keys holding that plate's fields. Suffixes and separator must match
// setPurchasedPlates.
std::vector<PlateData> NumberPlateSystem::getPurchasedPlates(const std::string& key) {
    std::vector<PlateData> plates;
    const std::string list = PlayerPrefsWrapper::GetString(key, "");
    std::size_t start = 0;
    // Running up to and including size() handles the last piece and an empty list alike. "AB CD"
    // yields the pieces at 0 and 3, then start becomes 6 and the loop ends; an empty list gives
    // one empty piece, which is skipped.
    while (start <= list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string::npos) end = list.size();
        const std::string u = list.substr(start, end - start);
        start = end + 1;
        if (u.empty()) continue;
        PlateData plate;
        plate.code = PlayerPrefsWrapper::GetString(u + "_Code", "");
        plate.number = PlayerPrefsWrapper::GetString(u + "_Number", "");
        plate.model = PlayerPrefsWrapper::GetString(u + "_Model", "");
        plate.name = PlayerPrefsWrapper::GetString(u + "_Name", "");
        plate.previewModel = PlayerPrefsWrapper::GetString(u + "_PreviewModel", "");
        plate.price = PlayerPrefsWrapper::GetInt(u + "_Price", 0);
        plate.setPlateType(PlayerPrefsWrapper::GetString(u + "_Type", ""));
        plates.push_back(plate);
    }
    return plates;
}

// Writes the fields of each plate first and the list of codes last, then saves. The joined list is
// returned, and an empty vector stores an empty list.
std::string NumberPlateSystem::setPurchasedPlates(const std::string& key, const std::vector<PlateData>& list) {
    std::string codes;
    for (const PlateData& plate : list) {
        const std::string u = plate.getUniqueCode();
        PlayerPrefsWrapper::SetString(u + "_Code", plate.code);
        PlayerPrefsWrapper::SetString(u + "_Number", plate.number);
        PlayerPrefsWrapper::SetString(u + "_Model", plate.model);
        PlayerPrefsWrapper::SetString(u + "_Name", plate.name);
        PlayerPrefsWrapper::SetString(u + "_PreviewModel", plate.previewModel);
        PlayerPrefsWrapper::SetString(u + "_Type", plate.getPlateType());
        PlayerPrefsWrapper::SetInt(u + "_Price", plate.price);
        if (!codes.empty()) codes += ' ';
        codes += u;
    }
    PlayerPrefsWrapper::SetString(key, codes);
    PlayerPrefsWrapper::Save();
    return codes;
}

bool NumberPlateSystem::IsPalindrome(const std::string& text) {
    const std::u16string u = Utf16::FromUtf8(text);
    if (u.empty()) return false;
    // Comparing half the length is enough, since the middle unit of an odd length needs no
    // partner. A single character therefore counts as a palindrome, while an empty text was ruled
    // out above.
    for (std::size_t i = 0; i < u.size() / 2; ++i)
        if (u[i] != u[u.size() - 1 - i]) return false;
    return true;
}

int NumberPlateSystem::calculateNumberPrice1(const std::string& number) { return PriceByLength(number, kNumberPrices); }
// A surcharge that UpdatePrice adds to the plain price, so a palindrome costs double: "121" comes
// to 2500 + 2500, "123" only to 2500.
int NumberPlateSystem::calculateNumberPrice2(const std::string& number) {
    return IsPalindrome(number) ? PriceByLength(number, kNumberPrices) : 0;
}
int NumberPlateSystem::calculateCodePrice1(const std::string& code) { return PriceByLength(code, kCodePrices); }
int NumberPlateSystem::calculateCodePrice2(const std::string& code) {
    return IsPalindrome(code) ? PriceByLength(code, kCodePrices) : 0;
}

int NumberPlateSystem::CountStringOccurrences(const std::string& text, const std::string& pattern) {
    // An empty pattern matches without moving forward, so the loop below would not end.
    if (pattern.empty()) return 0;
    int count = 0;
    // The search resumes after the whole match, so matches do not overlap: "aa" occurs once in
    // "aaa".
    for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + pattern.size())) ++count;
    return count;
}

// Accepts surrounding whitespace, one optional sign and then digits only. A text that is empty,
// blank or just a sign fails.
bool NumberPlateSystem::ParsesAsInt32(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == end) return false;
    long long value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // One more than the maximum passes here because the sign is judged at the end:
        // "-2147483648" is accepted, "2147483648" is not. Testing after each digit also keeps
        // value far from overflowing.
        if (value > static_cast<long long>(INT32_MAX) + 1) return false;
    }
    return text[begin] == '-' || value <= INT32_MAX;
}

// CodeText and NumberText apply the field limit themselves, so price, labels and purchase agree
// even while a field still holds a longer text.
std::string NumberPlateSystem::CodeText() const { return plateCode ? Cut(plateCode->text(), plateCode->maxChars) : ""; }
std::string NumberPlateSystem::NumberText() const {
    return plateNumber ? Cut(plateNumber->text(), plateNumber->maxChars) : "";
}

PlateInformations* NumberPlateSystem::Selected() const {
    engine::GameObject* item = grid ? grid->Selected() : nullptr;
    if (!item) return nullptr;
    // The item itself, or the shop item inside a carousel slot.
    if (auto* own = item->GetComponent<PlateInformations>()) return own;
    return item->GetComponentInChildren<PlateInformations>(true);
}

void NumberPlateSystem::LoadPurchased() {
    // canPurchase and Purchase call this too, so they do not depend on OnStart having run, and a
    // repeated call cannot replace plates added in memory.
    if (purchasedLoaded) return;
    purchasedPlates = getPurchasedPlates(PurchasedPlatesKey);
    purchasedLoaded = true;
}

void NumberPlateSystem::OnStart() {
    LoadPurchased();
    // The fields are emptied before the first update, so the labels and the price start from blank
    // text.
    if (plateCode) plateCode->SetText("");
    if (plateNumber) plateNumber->SetText("");
    if (platePrice) platePrice->SetTextKey("");
    UpdatePlate();
    UpdatePrice();
}

void NumberPlateSystem::UpdatePlate() {
    PlateInformations* item = Selected();
    if (!item) return;
    // Written back only when the text exceeds its limit; a field within it, or without one, is
    // left alone.
    if (plateCode && plateCode->maxChars > 0 && plateCode->text() != CodeText()) plateCode->SetText(CodeText());
    if (plateNumber && plateNumber->maxChars > 0 && plateNumber->text() != NumberText()) plateNumber->SetText(NumberText());
    if (engine::GameObject* model = item->ModelChild()) {
        NumbersPlatesPrefabs::SetPlateLabel(model, "label(code)", CodeText());
        NumbersPlatesPrefabs::SetPlateLabel(model, "label(number)", NumberText());
    }
}

void NumberPlateSystem::UpdatePrice() {
    // Cleared first, because the validation and the purchase check below may each put up a message
    // of their own.
    if (message) {
        message->SetTextKey("");
        message->gameObject()->SetActive(false);
    }
    const std::string code = CodeText(), number = NumberText();
    // The empty checks come first, so a blank field hides the buy button without asking for
    // digits. With validate off, any text is priced and an empty one adds 0.
    if (!validate || (!number.empty() && !code.empty() && validatePlateNumber())) {
        // Number "121" with code "AB" costs 2500 + 2500 + 500 + 0 = 5500.
        finalPrice = calculateNumberPrice1(number) + calculateNumberPrice2(number) + calculateCodePrice1(code) +
                     calculateCodePrice2(code);
        if (platePrice) platePrice->SetTextKey(std::to_string(finalPrice));
        // Called for its effect on the button and the message; the result is not needed here.
        canPurchase();
        return;
    }
    if (buyButton) buyButton->SetActive(false);
    Debug::Log("plateCode or plateNumber is invalid", this);
}

// More than a test: on failure it also shows a hint in white and blanks the price.
bool NumberPlateSystem::validatePlateNumber() {
    if (ParsesAsInt32(NumberText())) return true;
    if (message) {
        message->SetColor(engine::Color(1, 1, 1, 1));
        message->SetTextKey("Enter digits only");
        message->gameObject()->SetActive(true);
    }
    if (platePrice) platePrice->SetTextKey("");
    return false;
}

void NumberPlateSystem::ShowError(const std::string& key) {
    if (message) {
        message->SetColor(engine::Color(1, 0, 0, 1));
        message->SetTextKey(key);
        message->gameObject()->SetActive(true);
    }
    if (buyButton) buyButton->SetActive(false);
}

// Ownership is checked before money, so an owned plate is reported as such even to a player who
// could not pay. The typed key consists of code and number only; the selected model plays no part.
// The price compared is finalPrice from the latest UpdatePrice, and having exactly that amount is
// enough.
bool NumberPlateSystem::canPurchase() {
    LoadPurchased();
    const std::string typed = PlateData::UniqueCode(CodeText(), NumberText());
    for (const PlateData& plate : purchasedPlates)
        if (plate.getUniqueCode() == typed) {
            ShowError("Already purchased");
            return false;
        }
    if (PlayerPrefsWrapper::GetInt("Money", 0) >= finalPrice) {
        if (buyButton) buyButton->SetActive(true);
        if (message) {
            message->SetTextKey("");
            message->gameObject()->SetActive(false);
        }
        return true;
    }
    ShowError("Not Enough Money");
    return false;
}

void NumberPlateSystem::Purchase() {
    // Checked again on the message itself, so the sale does not rely on the state of the button.
    if (!canPurchase()) return;
    LoadPurchased();
    PlateInformations* item = Selected();
    if (!item) return;
    PlateData plate;
    plate.code = CodeText();
    plate.number = NumberText();
    // Model and type come from the selected item, while code and number come from the fields.
    plate.model = item->plateData.model;
    plate.type = item->plateData.type;
    plate.price = finalPrice;
    purchasedPlates.push_back(plate);
    AppEngineUtility::logEvent("Purchased Plate Code=" + plate.code + ", Purchased Plate Number=" + plate.number +
                               ", Purchased Plate Model=" + plate.model +
                               ", Purchased Plate price=" + std::to_string(plate.price));
    // The call inside the log argument is what stores the purchase, so removing this line would
    // lose it.
    Debug::Log("All Plates: " + setPurchasedPlates(PurchasedPlatesKey, purchasedPlates), this);
    if (message) {
        message->SetColor(engine::Color(0, 1, 0, 1));
        message->SetTextKey("Purchased");
        message->gameObject()->SetActive(true);
    }
    // The typed plate is now owned and cannot be bought a second time.
    if (buyButton) buyButton->SetActive(false);
    // The same amount leaves "Money" and is added to "S5": with 6000 and a price of 5500, 500
    // remain.
    PlayerPrefsWrapper::SetInt("Money", PlayerPrefsWrapper::GetInt("Money", 0) - finalPrice);
    PlayerPrefsWrapper::SetInt("S5", PlayerPrefsWrapper::GetInt("S5", 0) + finalPrice);
    PlayerPrefsWrapper::SetInt("A41", 1);
    // Needed in addition to the save in setPurchasedPlates, which ran before these values changed.
    PlayerPrefsWrapper::Save();
}

// The character only goes to the log; both updates read the fields afresh.
void NumberPlateSystem::OnInputChanged(std::string character) {
    Debug::Log("test Char...: " + character, this);
    UpdatePlate();
    UpdatePrice();
}

// The argument is ignored and the item is taken from the grid, so the grid must already report the
// new selection when this message arrives.
void NumberPlateSystem::OnSelectItem(engine::GameObject*) {
    UpdatePlate();
    UpdatePrice();
}
