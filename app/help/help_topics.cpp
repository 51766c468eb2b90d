/*
 * Maps windows to places in the manual. SetHelpTopic stores a target as a dynamic property on a
 * widget, and HelpTopicOf walks up from a widget through its parents to the first non-empty one.
 * AllHelpTopics pairs every target with the window that declares it, and TableHelpTopic picks a
 * table window's target from its caption.
 */
#include "help/help_topics.h"

#include <QVariant>
#include <QWidget>
#include <map>

namespace kelda::help {

namespace {
constexpr const char* kTopicProperty = "keldaHelpTopic";
} // namespace

const std::vector<HelpTopic>& AllHelpTopics() {
    using namespace topic;
    // Built once, on the first call, and returned by reference, so callers may keep the reference
    // for as long as the program runs.
    static const std::vector<HelpTopic> topics = {
        {kMainWindow, "main window"},
        {kTitle, "Project Title"},
        {kWallProperties, "Wall Properties"},
        {kWallConfiguration, "Wall Configuration"},
        {kSurcharge, "Additional Surcharge Loads"},
        {kConcentratedLoads, "Concentrated Loads"},
        {kSprings, "Lateral & Rotational Springs"},
        {kControlOptions, "Control Options"},
        {kStages, "Staged Construction"},
        {kTables, "table windows"},
        {kWallStiffness, "Wall Stiffness"},
        {kSoilLayers, "Soil Layers"},
        {kSoilParameters, "soil parameters"},
        {kRestraints, "Specify Deflection and Slope on Wall"},
        {kConcentratedLoadTable, "Concentrated Loads on Wall"},
        {kSpringTable, "Lateral Spring and Rotation Spring"},
        {kPYModification, "p-y Modification Factors"},
        {kDistributedPressure, "Distributed Loads"},
        {kSurchargeTable, "Surcharge Loads"},
        {kExternalPYCurves, "External p-y Curves"},
        {kMomentEICurves, "Nonlinear Moment vs EI Curves"},
        {kGraphWindow, "graph windows"},
        {kLineDialogs, "Legend, Active Curves, Graph Caption, Save Attributes"},
        {kPrinting, "printing and saving graphs"},
        {kWallProfile, "Side View"},
        {kUserManualHome, "Help > Contents"},
        {kTechnicalManualHome, "Help > Technical Manual"},
    };
    return topics;
}

const char* TableHelpTopic(const std::string& caption) {
    using namespace topic;
    // The captions are the tables' own (the project's table definitions);
    // the soil layer tables carry their term in the caption.
    static const std::map<std::string, const char*> byCaption = {
        {"Wall Stiffness", kWallStiffness},
        {"Specify Deflection and Slope on Wall", kRestraints},
        {"Concentrated Loads on Wall", kConcentratedLoadTable},
        {"Lateral Spring and Rotation Spring", kSpringTable},
        {"p-y Modification Factors", kPYModification},
        {"Distributed Loads", kDistributedPressure},
        {"Distributed Load (Long-Term)", kDistributedPressure},
        {"Surcharge Loads", kSurchargeTable},
        {"Clay", kSoilParameters},
        {"Sand", kSoilParameters},
        {"Silt", kSoilParameters},
        {"Strong Rock", kSoilParameters},
        {"Weak Rock", kSoilParameters},
        {"External p-y Curve", kExternalPYCurves},
        {"Nonlinear Moment vs EI Curves", kMomentEICurves},
        {"Moment and EI data", kMomentEICurves},
    };
    // Lookup order: an exact caption first. Then comes a prefix match over the keys in their
    // alphabetical order, so "Clay - Layer 2" starts with "Clay" and gets the soil parameters.
    // Then the "Soil Layers" prefix, then any caption containing "p-y Curve", and last the general
    // table section.
    const auto found = byCaption.find(caption);
    if (found != byCaption.end()) return found->second;
    // A sub-table's window carries its row in the caption after the table's
    // own ("Clay - Layer 2").
    for (const auto& [known, target] : byCaption)
        if (caption.rfind(known, 0) == 0) return target;
    if (caption.rfind("Soil Layers", 0) == 0) return kSoilLayers;
    if (caption.find("p-y Curve") != std::string::npos) return kExternalPYCurves;
    return kTables;
}

void SetHelpTopic(QWidget* widget, const char* target) {
    // A null widget is ignored; the target is read as Latin-1, matching the ASCII targets of the
    // topic namespace.
    if (widget != nullptr) widget->setProperty(kTopicProperty, QString::fromLatin1(target));
}

QString HelpTopicOf(const QWidget* widget) {
    // The nearest declaration wins: a widget's own topic overrides any parent's, and the walk goes
    // on through parents until one has a topic or none is left, so a widget inside a dialog
    // inherits the dialog's.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant value = w->property(kTopicProperty);
        // An empty string counts as undeclared, so the search moves on to the parent.
        if (value.isValid() && !value.toString().isEmpty()) return value.toString();
    }
    return {};
}

} // namespace kelda::help
