#include "data/table_defs.h"

namespace vz::data {

const TableDef& LIVCAIXA()
{
    static const TableDef def{
        "LIVCAIXA", "cai", Folder::Company,
        {{"DATAMOV", 'D', 8, 0}, {"TIPOMOV", 'C', 1, 0}, {"VALORMO", 'N', 19, 2},
         {"CODIHIS", 'C', 3, 0}, {"CODICON", 'C', 3, 0}, {"HISTOR1", 'C', 30, 0},
         {"HISTOR2", 'C', 60, 0}},
        {{"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"}, {"livcai3", "codihis"},
         {"livcai4", "codicon"}},
        QStringLiteral("Livro Dudud"), QStringLiteral("Livro Dudud"), false, {}};
    return def;
}

const TableDef& SEMPRE06()
{
    static const TableDef def{
        "SEMPRE06", "emp", Folder::Data,
        {{"NUMREMP", 'C', 2, 0}, {"RASOEMP", 'C', 50, 0}, {"CAE_EMP", 'C', 7, 0},
         {"INE1EMP", 'C', 9, 0}, {"CGC1EMP", 'C', 14, 0}, {"END1EMP", 'C', 40, 0},
         {"BAI1EMP", 'C', 40, 0}, {"MUN1EMP", 'C', 20, 0}, {"SIU1EMP", 'C', 2, 0},
         {"CEP1EMP", 'C', 8, 0}, {"PAGINAS", 'N', 6, 0}, {"SENHAEM", 'C', 10, 0},
         {"PRACFGT", 'C', 10, 0}},
        {{"sempre1", "numremp"}, {"sempre2", "rasoemp"}},
        QStringLiteral("Cadastro Empresas"), QStringLiteral("Cadastro Empresas"), true,
        {{"NUMREMP", "01"}, {"RASOEMP", "EMPRESA DEMONSTRACAO"}}};
    return def;
}

const TableDef& HISTORIC()
{
    static const TableDef def{
        "HISTORIC", "his", Folder::Data,
        {{"CODIHIS", 'C', 3, 0}, {"NOMEHIS", 'C', 30, 0}, {"TIPOMOV", 'C', 1, 0}},
        {{"histori1", "codihis"}, {"histori2", "nomehis"}},
        QStringLiteral("Historicos"), QStringLiteral("Cadastro Historicos"), false, {}};
    return def;
}

const TableDef& CONTAS()
{
    static const TableDef def{
        "CONTAS", "con", Folder::Data,
        {{"CODICON", 'C', 3, 0}, {"NOMECON", 'C', 40, 0}},
        {{"contas1", "codicon"}, {"contas2", "nomecon"}},
        QStringLiteral("Contas"), QStringLiteral("Contas"), true,
        {{"CODICON", "001"}, {"NOMECON", "CONTAS DIVERSAS"}}};
    return def;
}

std::vector<const TableDef*> sharedTables() { return {&SEMPRE06(), &HISTORIC(), &CONTAS()}; }

} // namespace vz::data
