#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>

namespace kelda::cli {

namespace {

// Help as a person reads it: the synopsis first, then what the command does,
// its arguments and options, and its exit statuses.
class SynopsisFormatter : public CLI::Formatter {
public:
    SynopsisFormatter(std::vector<std::string> lines, std::string about)
        : m_lines(std::move(lines)), m_about(std::move(about)) {
        column_width(26);
        label("REQUIRED", "");
        label("Positionals", "Arguments");
    }

    const std::vector<std::string>& lines() const { return m_lines; }

    std::string make_usage(const CLI::App* /*app*/, std::string /*name*/) const override {
        std::string out = "Usage: ";
        for (std::size_t i = 0; i < m_lines.size(); ++i) out += (i ? "\n       " : "") + m_lines[i];
        return out + "\n";
    }

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        const std::string about = m_about.empty() ? make_description(app) : m_about + "\n";
        return make_usage(app, name) + "\n" + about + make_positionals(app) + make_groups(app, mode) +
               make_subcommands(app, mode) + "\n" + make_footer(app);
    }

private:
    std::vector<std::string> m_lines;
    std::string m_about;
};

// "kelda run" for the run command: the names from the tool down.
std::string commandName(const CLI::App* command) {
    std::string name = command->get_name();
    for (const CLI::App* parent = command->get_parent(); parent; parent = parent->get_parent()) {
        name = parent->get_name() + " " + name;
    }
    return name;
}

bool hasCommand(const CLI::App& app, const std::string& name) {
    const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
    return std::any_of(commands.begin(), commands.end(),
                       [&](const CLI::App* c) { return c->get_name() == name; });
}

// A wrong command line: what is wrong, how the command is used, and where
// its help is.
int usageError(const CLI::App& command, const std::string& problem) {
    const std::string name = commandName(&command);
    std::cerr << name << ": " << problem << "\n";
    const std::vector<std::string> lines = synopsis(command);
    for (std::size_t i = 0; i < lines.size(); ++i)
        std::cerr << (i ? "       " : "Usage: ") << lines[i] << "\n";
    std::cerr << "More with '" << name << " --help'.\n";
    return kExitUsage;
}

} // namespace

void setSynopsis(CLI::App& command, std::vector<std::string> lines, std::string about) {
    command.formatter(std::make_shared<SynopsisFormatter>(std::move(lines), std::move(about)));
}

std::vector<std::string> synopsis(const CLI::App& command) {
    const auto formatter = std::dynamic_pointer_cast<SynopsisFormatter>(command.get_formatter());
    return formatter ? formatter->lines() : std::vector<std::string>{};
}

std::optional<int> parseArguments(CLI::App& app, std::vector<std::string> args) {
    if (!args.empty() && args.front() == "help") {
        args.erase(args.begin());
        args.emplace_back("--help");
    }
    // A first word that the tool does not know, said as such rather than as
    // a missing command.
    const bool takesCommands = !app.get_subcommands([](const CLI::App*) { return true; }).empty();
    if (takesCommands && !args.empty()) {
        const std::string& first = args.front();
        if (!first.starts_with('-') && !hasCommand(app, first))
            return usageError(app, "unknown command " + first);
        if (first.starts_with('-') && first != "--" &&
            !app.get_option_no_throw(first.substr(0, first.find('=')))) {
            return usageError(app, "unknown option " + first);
        }
    }
    std::reverse(args.begin(), args.end()); // CLI11 takes the words last first
    try {
        app.parse(args);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help(); // the help of the command named, when one was
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        const CLI::App* command = &app;
        while (!command->get_subcommands().empty()) command = command->get_subcommands().front();
        std::string problem = e.what();
        if (command == &app && takesCommands && dynamic_cast<const CLI::RequiredError*>(&e)) {
            problem = "a command is required";
        } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && problem.ends_with(" missing")) {
            problem =
                problem.substr(0, problem.find(": ")) + " needs a value"; // "--jobs: 1 required UINT missing"
        }
        return usageError(*command, problem);
    }
}

} // namespace kelda::cli
