/*
 * Turns the command line into one file name: JoinFileArguments drops what IsSwitchArgument
 * recognises and joins the rest.
 */
#include "mainwin/StartupArgs.h"

namespace planora {

bool IsSwitchArgument(const QString& arg)
{
    if (!arg.startsWith(QLatin1Char('/')))
        return false;
    const QStringView rest = QStringView(arg).mid(1);
    return !rest.contains(QLatin1Char('/')) && !rest.contains(QLatin1Char('.'));
}

QString JoinFileArguments(const QStringList& arguments)
{
    QString joined;
    for (QString arg : arguments) {
        // Stripped before the tests below, so a quoted "/debug" still counts as a switch.
        arg.remove(QLatin1Char('"'));
        arg.remove(QLatin1Char('='));
        if (arg.size() < 2 || IsSwitchArgument(arg))
            continue;
        if (!joined.isEmpty())
            joined += QLatin1Char(' ');
        joined += arg;
    }
    return joined;
}

} // namespace planora
