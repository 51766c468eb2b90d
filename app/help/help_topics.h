// The places of the manuals that F1 opens. Every window of the program
// declares its place with SetHelpTopic(); the targets are listed here, once,
// so that a test can check each of them against the built manual.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace kelda::help {

// A target is a page of the manual folder and an anchor on it,
// "user/page.html#anchor".
namespace topic {
inline constexpr const char* kMainWindow = "user/main-window.html#main-window";
inline constexpr const char* kTitle = "user/input-dialogs.html#title";
inline constexpr const char* kWallProperties = "user/input-dialogs.html#wall-properties";
inline constexpr const char* kWallConfiguration = "user/input-dialogs.html#wall-configuration";
inline constexpr const char* kSurcharge = "user/input-dialogs.html#additional-surcharge-loads";
inline constexpr const char* kConcentratedLoads = "user/input-dialogs.html#concentrated-loads";
inline constexpr const char* kSprings = "user/input-dialogs.html#lateral-and-rotational-springs";
inline constexpr const char* kControlOptions = "user/input-dialogs.html#control-options";
inline constexpr const char* kStages = "user/stages.html#stage-construction";
inline constexpr const char* kTables = "user/tables.html#table-windows";
inline constexpr const char* kWallStiffness = "user/tables.html#wall-stiffness";
inline constexpr const char* kSoilLayers = "user/tables.html#soil-layers";
inline constexpr const char* kSoilParameters = "user/tables.html#soil-parameters";
inline constexpr const char* kRestraints = "user/tables.html#restraints";
inline constexpr const char* kConcentratedLoadTable = "user/tables.html#concentrated-load-table";
inline constexpr const char* kSpringTable = "user/tables.html#spring-table";
inline constexpr const char* kPYModification = "user/tables.html#p-y-modification-factors";
inline constexpr const char* kDistributedPressure = "user/tables.html#distributed-pressure";
inline constexpr const char* kSurchargeTable = "user/tables.html#surcharge-table";
inline constexpr const char* kExternalPYCurves = "user/tables.html#external-p-y-curves";
inline constexpr const char* kMomentEICurves = "user/tables.html#moment-ei-curves";
inline constexpr const char* kGraphWindow = "user/graphs.html#graph-windows";
inline constexpr const char* kLineDialogs = "user/graphs.html#legend-and-curves";
inline constexpr const char* kPrinting = "user/graphs.html#printing-and-pictures";
inline constexpr const char* kWallProfile = "user/graphs.html#wall-profile";
inline constexpr const char* kUserManualHome = "user/index.html#contents";
inline constexpr const char* kTechnicalManualHome = "technical/index.html#contents";
} // namespace topic

struct HelpTopic {
    const char* target;
    const char* window; // what declares it, for a failing check to name
};
// Every target a window may declare.
const std::vector<HelpTopic>& AllHelpTopics();

// The place of a table window, by the table's caption; the table windows'
// general section for a table without one of its own.
const char* TableHelpTopic(const std::string& caption);

// Declares the manual's place for a window (a dialog, table or graph window,
// or any widget inside it): F1 anywhere within it opens the manual there.
void SetHelpTopic(QWidget* widget, const char* target);
// The place declared by `widget` or the nearest of its parents; empty when
// none declares one.
QString HelpTopicOf(const QWidget* widget);

} // namespace kelda::help
