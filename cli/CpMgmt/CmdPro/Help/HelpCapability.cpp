// Evaluation of the capability tests of help against the processor's copies.
#include "cli/CpMgmt/CmdPro/Help/HelpCapability.h"

#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"

namespace help_caps {

bool holds(const HelpCp& help, const Term& term)
{
    if (!term.field)
        return false;
    switch (term.copy) {
    case Copy::PropPop:
        return term.field(help.ctrlPropPop) != 0;
    case Copy::PropMod:
        return term.field(help.ctrlPropMod) != 0;
    case Copy::PropValue:
        return term.field(help.ctrlProp) != 0;
    case Copy::Static:
        return term.field(help.populatedCtrlStat) != 0 && term.field(help.ctrlStat) != 0;
    case Copy::StaticValue:
        return term.field(help.ctrlStat) != 0;
    case Copy::Snapdump:
        return term.field(help.snapdumpProperties) != 0;
    case Copy::Psec:
        return term.field(&help.psecInfo) != 0;
    case Copy::AutoCfgMod:
        return term.field(&help.autoCfgMod_) != 0;
    case Copy::None:
        break;
    }
    return false;
}

bool holds(const HelpCp& help, const Test& test)
{
    const Term* terms[3] = {&test.a, &test.b, &test.c};
    bool any = false;
    bool all = true;
    int used = 0;
    for (const Term* t : terms) {
        if (t->copy == Copy::None)
            continue;
        ++used;
        const bool h = holds(help, *t);
        any = any || h;
        all = all && h;
    }
    if (used == 0)
        return false;
    return test.join == Join::And ? all : any;
}

} // namespace help_caps
