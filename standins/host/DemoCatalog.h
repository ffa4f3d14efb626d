#pragma once

#include <span>

// The fixed material of the demo pharmacy: its drugs and goods, the clinics
// that send prescriptions, the regimens they prescribe, the customers,
// suppliers and pictograms. Every name is invented.
namespace DemoCatalog {

// A drug of the insurance drug master (also a row of the goods master).
struct Drug
{
    const char *code;        // insurance code
    const char *name;
    const char *maker;
    const char *ingredient;  // ingredient code; ending in "SY" for a syrup
    const char *strength;    // strength text with its unit
    const char *strengthUnit;
    double price;            // insurance price of one unit
    bool external;           // for external use
    bool pregnancyCaution;
    const char *pictograms;  // pictogram group, or ""
    const char *place;       // storage place
    const char *usage;       // usage text on the drug line
    const char *efficacy;    // guidance: what it is for (lines split by '\n')
    const char *directions;  // guidance: how to take it
    const char *storage;     // guidance: how to keep it
    const char *labelEffect; // short efficacy text of the label (at most 6 Hangul)
    const char *labelStorage;
    char labelPrint;         // '0' manual, '1' automatic, '2' choice; 0: no label row
    char drugClass;          // ISREQ
};

// A good sold over the counter.
struct Good
{
    const char *code;
    const char *name;        // may carry a pack text in brackets
    const char *maker;
    double cost;             // purchase price of the pack
    double salePrice;        // sale price of the pack; 0: the unit price applies
    const char *unitCode;    // unit of the pack
    int piecesPerPack;
    double piecePrice;       // sale price of one piece
};

// One line of a regimen: a drug with its dose.
struct Line
{
    int drug;                // index into drugs()
    double quantity;         // per time
    double timesPerDay;
    double days;
    char unitCode;           // '1' insured, '2' non-insured, '3' 100/100
};

// What a clinic prescribes for one complaint.
struct Regimen
{
    const char *name;
    int clinic;              // index into clinics()
    std::span<const Line> lines;
    const char *note;        // dispensing note, or ""
};

struct Clinic
{
    const char *name;
    const char *doctor;
    const char *licence;
};

enum class Profile { Child, Adult, Senior };

struct Customer
{
    const char *name;
    bool male;
    bool foreigner;
    int years;               // age today in years
    int extraDays;           // and days beyond them
    const char *note;        // special note, or ""
    int chronic;             // regimen index of a regular prescription, or -1
    const char *insured;     // the insured person when another, or ""
    const char *relation;    // relation to the insured person
};

struct Supplier
{
    const char *code;
    const char *name;
    const char *businessNumber;
};

struct Unit
{
    const char *code;
    const char *name;
};

struct Pictogram
{
    const char *code;
    int shape;               // which picture DemoPictograms draws
};

struct PictogramGroupEntry
{
    const char *group;
    const char *code;        // may name a pictogram without a picture
};

std::span<const Drug> drugs();
std::span<const Good> goods();
std::span<const Regimen> regimens();
std::span<const Clinic> clinics();
std::span<const Customer> customers();
std::span<const Supplier> suppliers();
std::span<const Unit> units();
std::span<const Pictogram> pictograms();
std::span<const PictogramGroupEntry> pictogramGroups();
// Regimens that fit a customer of the profile, for unplanned visits.
std::span<const int> regimensFor(Profile profile);

// The drug of the master whose code a new one replaced, and that new drug.
struct Replacement
{
    int oldDrug;
    int newDrug;
};
Replacement replacement();

// Index of a drug or regimen by its name; -1 when there is none.
int drugIndex(const char *name);
int regimenIndex(const char *name);

} // namespace DemoCatalog
