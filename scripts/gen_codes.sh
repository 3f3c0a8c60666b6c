#!/usr/bin/env bash
# Writes the engine's header and the m-code's function of codes from the one
# table, estimation/engine/codes.txt.
#   scripts/gen_codes.sh            writes estimation/engine/codes.h and toolbox/volcodes.m
#   scripts/gen_codes.sh h|m        prints one of them (the test compares them with the tree's)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
table="$ROOT/estimation/engine/codes.txt"

header() {
    awk '
    function flush_enum(type, group,   i, s) {
        s = "enum " type " {"
        for (i = 1; i <= n[group]; ++i)
            s = s (i > 1 ? ", " : " ") home[group, i] " = " code[group, i]
        print s " };"
    }
    function flush_layout(group, what,   i, s) {
        print "// " what ": 0-based positions, and the count."
        s = "namespace " group " {\nenum Entry {"
        for (i = 1; i <= n[group]; ++i)
            s = s (i > 1 ? ", " : " ") name[group, i] " = " code[group, i] - 1
        print s ", count = " n[group] " };\n}"
    }
    function list(group, macro,   i, s) {
        s = "#define " macro "(X)"
        for (i = 1; i <= n[group]; ++i)
            s = s " X(" home[group, i] ")"
        print s
    }
    /^#/ || NF == 0 { next }
    {
        g = $1; k = ++n[g]; code[g, k] = $2; name[g, k] = $3; home[g, k] = $4
        if (g == "model") { label[g, k] = $5; asym[k] = $6 == "yes" ? "true" : "false"; own[k] = $7 == "-" ? "" : $7; pre[k] = $8; eq[k] = $9 }
        if (g == "dist") { shapes[k] = $5 == "-" ? 0 : split($5, parts, ","); skews[k] = $6 == "-" ? "" : $6; $1 = $2 = $3 = $4 = $5 = $6 = ""; sub(/^ +/, ""); label[g, k] = $0 }
    }
    END {
        print "// Written by scripts/gen_codes.sh from codes.txt: edit the table, not this file."
        print "#ifndef VOLK_ENGINE_CODES_H\n#define VOLK_ENGINE_CODES_H\n\nnamespace eng {\n"
        flush_enum("Variance", "model")
        flush_enum("Distribution", "dist")
        flush_enum("Mean", "mean")
        flush_enum("Status", "status")
        print ""
        flush_layout("setup", "volengine'"'"'s model setup (its second input)")
        flush_layout("info", "volengine'"'"'s info (its second output)")
        print "\n// Each variance model: its name, label, whether it has asymmetric terms"
        print "// (order O), the name of its own parameter (\"\": none), the number"
        print "// of presample values it uses and of the equalities its parameters keep."
        print "struct VarianceCode {\n    Variance code;\n    const char *name, *label;\n    bool asymmetric;\n    const char *own;\n    int presamples, equalities;\n};"
        print "inline constexpr VarianceCode kVarianceCodes[] = {"
        for (i = 1; i <= n["model"]; ++i)
            printf "    {%s, \"%s\", \"%s\", %s, \"%s\", %d, %d},\n", home["model", i], name["model", i], label["model", i], asym[i], own[i], pre[i], eq[i]
        print "};\n\n// Each distribution: its name, label, number of shape parameters, and"
        print "// the symmetric distribution it skews (\"\": none)."
        print "struct DistributionCode {\n    Distribution code;\n    const char *name, *label;\n    int shapes;\n    const char *skews;\n};"
        print "inline constexpr DistributionCode kDistributionCodes[] = {"
        for (i = 1; i <= n["dist"]; ++i)
            printf "    {%s, \"%s\", \"%s\", %d, \"%s\"},\n", home["dist", i], name["dist", i], label["dist", i], shapes[i], skews[i]
        print "};\n"
        list("model", "VOLK_VARIANCE_MODELS")
        list("dist", "VOLK_DISTRIBUTIONS")
        print "\n}  // namespace eng\n\n#endif"
    }' "$table"
}

mfile() {
    awk '
    function quote(s) { gsub(/'"'"'/, "'"''"'", s); return "'"'"'" s "'"'"'" }
    function cells(group, what,   i, s) {
        s = "{"
        for (i = 1; i <= n[group]; ++i)
            s = s (i > 1 ? ", " : "") quote(what == "name" ? name[group, i] : what == "label" ? label[group, i] : rest[group, i])
        return s "}"
    }
    function codes(group,   i, s) {
        s = "["
        for (i = 1; i <= n[group]; ++i)
            s = s (i > 1 ? " " : "") code[group, i]
        return s "]"
    }
    /^#/ || NF == 0 { next }
    {
        g = $1; k = ++n[g]; code[g, k] = $2; name[g, k] = $3
        if (g == "model") { label[g, k] = $5; asym[k] = $6 == "yes" ? 1 : 0; rest[g, k] = $7 == "-" ? "" : $7; pre[k] = $8; eq[k] = $9 }
        if (g == "dist") { sh[k] = $5; rest[g, k] = $6 == "-" ? "" : $6; $1 = $2 = $3 = $4 = $5 = $6 = ""; sub(/^ +/, ""); label[g, k] = $0 }
        if (g == "status") { $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); rest[g, k] = $0 }
    }
    END {
        print "function c = volcodes(varargin)"
        print "% VOLCODES  The numbers through which VOLFIT speaks to VOLENGINE."
        print "%"
        print "%   c = volcodes()"
        print "%"
        print "%   The models, distributions and mean models by name with their codes,"
        print "%   the positions of VOLENGINE'"'"'s setup and info vectors, and the"
        print "%   statuses of a fit with their messages.  Written by"
        print "%   scripts/gen_codes.sh from the table estimation/engine/codes.txt,"
        print "%   which the engine'"'"'s header is written from too: edit the table."
        print "%"
        print "%   See also VOLFIT, VOLENGINE.\n"
        print "if nargin > 0"
        print "  error('"'"'vol:volcodes:usage'"'"', '"'"'volcodes: it takes no arguments: c = volcodes().'"'"');"
        print "end"
        print "% Made once a session: VOLFIT asks for it on every fit."
        print "persistent codes"
        print "if isempty(codes)"
        print "  codes.models = " cells("model", "name") ";"
        print "  codes.model_codes = " codes("model") ";"
        print "  codes.model_labels = " cells("model", "label") ";"
        s = "["; for (i = 1; i <= n["model"]; ++i) s = s (i > 1 ? " " : "") asym[i]; print "  codes.asymmetric = logical(" s "]);"
        print "  codes.own = " cells("model", "rest") ";"
        s = "["; for (i = 1; i <= n["model"]; ++i) s = s (i > 1 ? " " : "") pre[i]; print "  codes.presamples = " s "];"
        s = "["; for (i = 1; i <= n["model"]; ++i) s = s (i > 1 ? " " : "") eq[i]; print "  codes.equalities = " s "];  % how many equalities hold among the parameters"
        print "  codes.dists = " cells("dist", "name") ";"
        print "  codes.dist_codes = " codes("dist") ";"
        print "  codes.dist_labels = " cells("dist", "label") ";"
        s = "{"
        for (i = 1; i <= n["dist"]; ++i) {
            t = "{"
            if (sh[i] != "-") { m = split(sh[i], parts, ","); for (j = 1; j <= m; ++j) t = t (j > 1 ? ", " : "") quote(parts[j]) }
            s = s (i > 1 ? ", " : "") t "}"
        }
        print "  codes.shapes = " s "};"
        print "  codes.skews = " cells("dist", "rest") ";  % the symmetric distribution each skews (empty: none)"
        print "  codes.means = " cells("mean", "name") ";"
        print "  codes.mean_codes = " codes("mean") ";"
        for (i = 1; i <= n["status"]; ++i)
            print "  codes.status." name["status", i] " = " code["status", i] ";"
        print "  codes.status_messages = " cells("status", "rest") ";  % by code + 1"
        for (i = 1; i <= n["setup"]; ++i)
            print "  codes.setup." name["setup", i] " = " code["setup", i] ";"
        print "  codes.setup_count = " n["setup"] ";"
        for (i = 1; i <= n["info"]; ++i)
            print "  codes.info." name["info", i] " = " code["info", i] ";"
        print "end"
        print "c = codes;"
        print "end"
    }' "$table"
}

case ${1:-} in
h) header ;;
m) mfile ;;
'')
    header > "$ROOT/estimation/engine/codes.h"
    mfile > "$ROOT/toolbox/volcodes.m"
    ;;
*)
    echo "usage: gen_codes.sh [h|m]" >&2
    exit 2
    ;;
esac
