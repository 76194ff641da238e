// fieldhost: runs the plug-ins, in the terminal for the observer or by a script on the simulated clock.

#include "HostRun.h"
#include "Installation.h"
#include "ODM_Database.h"
#include "Script.h"
#include "Terminal.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

namespace {

namespace Exit {
enum : int { Done = 0, Failed = 1, BadArguments = 2 };
}

constexpr const char* StandardInput = "-";

struct ArgumentsT {
    std::filesystem::path data = "field-data";
    std::optional<std::filesystem::path> scene;
    std::optional<std::string> script;
};

/// Runs a file, or standard input for "-", to its end; false when it can't be read or something was wrong.
bool RunFile(HOST::Console::ScriptReaderC& reader, const std::string& file) {
    if (file == StandardInput) {
        return reader.Run(std::cin, "stdin");
    }
    std::ifstream in(file);
    if (!in) {
        std::cerr << file << ": cannot be read\n";
        return false;
    }
    return reader.Run(in, file);
}

int Run(const ArgumentsT& arguments) {
    const HOST::Console::InstallationT installation = HOST::Console::FindInstallation();
    const HOST::Console::HostRunC host(installation, arguments.data);
    if (!arguments.script) {
        return HOST::Console::RunTerminal(host, arguments.scene.value_or(installation.examples / "site.scene"));
    }
    bool done = true;
    {
        HOST::Console::ScriptReaderC reader(host, std::cout, std::cerr);
        done = (!arguments.scene || RunFile(reader, arguments.scene->string())) && RunFile(reader, *arguments.script);
        // While the reader still takes the assertion reports: closing may report too.
        host.CloseApplication();
        done = done && !reader.HasFailed();
    }
    return done ? Exit::Done : Exit::Failed;
}

/// Reads the command line and runs; a wrong command line is told here, anything else goes to the caller.
int Start(int argc, char** argv) {
    CLI::App app("Runs the field software's plug-ins: in the terminal, or by a script on a simulated clock.",
                 "fieldhost");
    ArgumentsT arguments;
    app.add_option("--data", arguments.data,
                   "the folder of the storage devices (internal/; card/ when a memory card is in, made with mkdir) and "
                   "of the configuration (config/, with the current job: `job NAME` in a script, :job NAME in the "
                   "terminal, changes it for this run and the next ones)")
        ->capture_default_str();
    app.add_option("--scene", arguments.scene, "the site and the jobs, in the language of scripts")
        ->check(CLI::ExistingFile);
    app.add_option("--script", arguments.script, "commands to run instead of the terminal; - reads standard input");
    try {
        app.parse(argc, argv);
        // A name the system can't look up (too long, a folder it may not read) is no such file either.
        std::error_code unreadable;
        if (arguments.script && *arguments.script != StandardInput &&
            (!std::filesystem::exists(*arguments.script, unreadable) ||
             std::filesystem::is_directory(*arguments.script, unreadable))) {
            throw CLI::ValidationError("--script", "no such file: " + *arguments.script);
        }
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return Exit::BadArguments;
    }
    return Run(arguments);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Start(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "fieldhost: " << error.what() << '\n';
        return Exit::Failed;
    }
}
