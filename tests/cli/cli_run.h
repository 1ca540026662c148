// Running varnelle-cli from a test: in this process through runCli(), or as
// the real program through the shell, for what only a real process has
// (its standard output redirected, devices and pipes).
#pragma once

#include "cli/cli_app.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

namespace cli_test {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs varnelle-cli with these arguments, standard input holding `input`.
inline Run cli(const QStringList& args, const std::string& input = {})
{
    std::vector<std::string> arguments{"varnelle-cli"};
    for (const QString& arg : args)
        arguments.push_back(arg.toStdString());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    run.status = varnelle::cli::runCli(arguments, {in, out, err, false});
    run.out = QString::fromStdString(out.str());
    run.err = QString::fromStdString(err.str());
    return run;
}

// The program built beside the test, from VARNELLE_CLI; empty if not named.
inline QString cliPath()
{
    const QString path = qEnvironmentVariable("VARNELLE_CLI");
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

inline Run shell(const QString& command, const QString& workingDirectory = {})
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start("/bin/sh", {"-c", command});
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError())};
}

// A file's bytes, empty if it cannot be read.
inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QString quotedPath(const QString& path)
{
    return "'" + path + "'";
}

} // namespace cli_test
