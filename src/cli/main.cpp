// quillfen-export: the export of all found files from the command line, for scripts and
// scheduled jobs. Links the engine only; no display is needed.
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "cli/Interrupt.h"

#include "core/FileNameBytes.h"
#include "core/LocalZone.h"
#include "core/Version.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // First of all, so that a Ctrl+C at any moment stops the run as Stop would.
    Interrupt::install();
    LocalZone::readOncePerRun();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillfen-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLFEN_VERSION));

    // The arguments as the bytes they are: a file name that is not UTF-8 must open as
    // given, where QCoreApplication::arguments() would have replaced its odd bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << FileNameBytes::decodedLosslessly(argv[i]);
    const CliCommand command = parseCommandLine(arguments);
    switch (command.kind) {
    case CliCommand::Help:
    case CliCommand::Version:
    case CliCommand::ListColumns:
        std::fputs(command.text.toLocal8Bit().constData(), stdout);
        if (!command.text.endsWith(QLatin1Char('\n')))
            std::fputc('\n', stdout);
        return ExitCode::Done;
    case CliCommand::BadUsage:
        std::fprintf(stderr, "quillfen-export: %s\nTry 'quillfen-export --help' for more information.\n",
                     command.text.toLocal8Bit().constData());
        return ExitCode::BadUsage;
    case CliCommand::Run:
        break;
    }
    CliRun run(command.options);
    return run.exec();
}
