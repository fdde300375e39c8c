// Every bar code and typed line in the sample files the writers' tests compare
// their output with holds by its own check digits, worked out here apart from
// the writers' and the checker's routine: a sample that carries a code the
// bank would refuse would make a test pass on a file no bank pays.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool digitos(const std::string& s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Weights 2, 1, 2, ... from the right; the digits of each product summed.
int modulo10(const std::string& s)
{
    int soma = 0, peso = 2;
    for (auto c = s.rbegin(); c != s.rend(); ++c) {
        const int p = (*c - '0') * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

// Weights 2 to 9 from the right, again from 2.
int soma11(const std::string& s)
{
    int soma = 0, peso = 2;
    for (auto c = s.rbegin(); c != s.rend(); ++c) {
        soma += (*c - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    return soma;
}

// A boleto's general digit (fifth place) over the other 43: 0, 1 and 10 give 1.
bool boletoConfere(const std::string& c)
{
    if (c.size() != 44 || !digitos(c) || c[0] == '8')
        return false;
    const int d = 11 - soma11(c.substr(0, 4) + c.substr(5)) % 11;
    return c[4] - '0' == (d == 0 || d >= 10 ? 1 : d);
}

// A bill's or tax's digit: module 10 for the value kinds 6 and 7 (third
// place), else module 11 where 0 and 1 left give 0 and 10 gives 1.
int digitoConta(char tipo, const std::string& s)
{
    if (tipo == '6' || tipo == '7')
        return modulo10(s);
    const int r = soma11(s) % 11;
    return r == 0 || r == 1 ? 0 : (r == 10 ? 1 : 11 - r);
}

// The general digit at the fourth place, over the other 43.
bool contaConfere(const std::string& c)
{
    return c.size() == 44 && digitos(c) && c[0] == '8' && c[3] - '0' == digitoConta(c[2], c.substr(0, 3) + c.substr(4));
}

// A bill's typed line: four blocks of eleven, each followed by its digit.
bool linhaContaConfere(const std::string& l)
{
    if (l.size() != 48 || !digitos(l))
        return false;
    std::string codigo;
    for (int b = 0; b < 4; ++b) {
        const std::string bloco = l.substr(b * 12, 11);
        if (l[b * 12 + 11] - '0' != digitoConta(l[2], bloco))
            return false;
        codigo += bloco;
    }
    return contaConfere(codigo);
}

// A boleto's typed line: three fields with their module-10 digits, the
// general digit and the factor and value; the bar code it stands for holds.
bool linhaBoletoConfere(const std::string& l)
{
    if (l.size() != 47 || !digitos(l))
        return false;
    if (modulo10(l.substr(0, 9)) != l[9] - '0' || modulo10(l.substr(10, 10)) != l[20] - '0' ||
        modulo10(l.substr(21, 10)) != l[31] - '0')
        return false;
    return boletoConfere(l.substr(0, 4) + l.substr(32, 15) + l.substr(4, 5) + l.substr(10, 10) + l.substr(21, 10));
}

// A code a file carries and the check it must pass.
struct Codigo {
    int linha;
    std::string texto;
    std::function<bool(const std::string&)> confere;
};
using Leitor = std::function<std::vector<Codigo>(const std::vector<std::string>&)>;

std::string campo(const std::string& l, int de, int ate) { return l.size() >= size_t(ate) ? l.substr(de - 1, ate - de + 1) : ""; }
bool zeros(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

// CNAB 240: segment J at 18-61 (not the optional J-52, "52" at 18-19, nor a
// PIX J, all zeros); segment O at 18-61, and at 18-65 the typed line where
// Itaú carries it.
std::vector<Codigo> cnab240(const std::vector<std::string>& linhas)
{
    std::vector<Codigo> r;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string& l = linhas[i];
        if (l.size() < 65 || l[7] != '3')
            continue;
        const std::string codigo = campo(l, 18, 61);
        if (l[13] == 'J' && codigo.compare(0, 2, "52") != 0 && !zeros(codigo))
            r.push_back({int(i + 1), codigo, boletoConfere});
        else if (l[13] == 'O' && l.compare(0, 3, "341") == 0)
            r.push_back({int(i + 1), campo(l, 18, 65), linhaContaConfere});
        else if (l[13] == 'O')
            r.push_back({int(i + 1), codigo, [](const std::string& c) { return c[0] == '8' ? contaConfere(c) : boletoConfere(c); }});
    }
    return r;
}

// Safra: the whole code at 304-347 of a detail that pays a boleto.
std::vector<Codigo> safra(const std::vector<std::string>& linhas)
{
    std::vector<Codigo> r;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (const std::string c = campo(linhas[i], 304, 347); !c.empty() && c.find_first_not_of("0 ") != std::string::npos)
            r.push_back({int(i + 1), c, boletoConfere});
    return r;
}

// PAG-FOR: a boleto's detail carries its code in parts: bank 96-98, the
// digit at 399, factor 191-194, value 195-204 and free field 374-398.
std::vector<Codigo> pagfor(const std::vector<std::string>& linhas)
{
    std::vector<Codigo> r;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string& l = linhas[i];
        if (l.size() < 500 || l[0] != '1' || zeros(campo(l, 191, 194)))
            continue;
        r.push_back({int(i + 1),
                     campo(l, 96, 98) + "9" + campo(l, 399, 399) + campo(l, 191, 204) + campo(l, 374, 398),
                     boletoConfere});
    }
    return r;
}

// Unibanco: a boleto's code in bar code order at 125-168 ("9" at 128).
std::vector<Codigo> unibanco(const std::vector<std::string>& linhas)
{
    std::vector<Codigo> r;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (const std::string c = campo(linhas[i], 125, 168); c.size() == 44 && c[3] == '9' && digitos(c))
            r.push_back({int(i + 1), c, boletoConfere});
    return r;
}

// Citibank: a boleto's typed line at 452-498 of a payment.
std::vector<Codigo> citibank(const std::vector<std::string>& linhas)
{
    std::vector<Codigo> r;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].compare(0, 3, "PAY") == 0)
            if (const std::string c = campo(linhas[i], 452, 498); !c.empty() && !zeros(c))
                r.push_back({int(i + 1), c, linhaBoletoConfere});
    return r;
}

std::vector<std::string> linhasDe(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    EXPECT_TRUE(f) << caminho;
    std::vector<std::string> linhas;
    for (std::string l; std::getline(f, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        linhas.push_back(l);
    }
    return linhas;
}

}  // namespace

TEST(SampleFiles, EveryCodeHoldsByItsOwnCheckDigits)
{
    // A known good and a one-digit-changed code of each kind: the routine
    // above tells them apart.
    EXPECT_TRUE(boletoConfere("23797102800000410003381090001234567800123450"));
    EXPECT_FALSE(boletoConfere("23797102800000410013381090001234567800123450"));
    EXPECT_TRUE(contaConfere("85800000035204101790011222333000181202503003"));
    EXPECT_FALSE(contaConfere("85800000035204101790011222333000181202503004"));
    EXPECT_TRUE(linhaContaConfere("858000000356204101790010122233300012812025030030"));
    EXPECT_FALSE(linhaContaConfere("858000000357204101790010122233300012812025030030"));
    EXPECT_TRUE(linhaBoletoConfere("23793381029000123456778001234505710280000041000"));
    EXPECT_FALSE(linhaBoletoConfere("23793381029000123456778001234505710280000041001"));

    const struct {
        const char* arquivo;
        Leitor leitor;
    } amostras[] = {
        {"execucao/data/PG140300.REM", cnab240},
        {"cnab240/real/data/PG210300.REM", cnab240},
        {"cnab240/generico/data/PG250300.REM", cnab240},
        {"cnab240/bradesco/data/PG270300.REM", cnab240},
        {"cnab240/hsbc/data/PG140300.REM", cnab240},
        {"cnab240/itau/data/PG210300.REM", cnab240},
        {"cnab240/santander/data/PG140300.TXT", cnab240},
        {"safra/data/PG140300.REM", safra},
        {"pagfor/data/PG140300.REM", pagfor},
        {"unibanco/data/PG140300.REM", unibanco},
        {"citibank/data/PG140300.REM", citibank},
    };
    for (const auto& a : amostras) {
        const std::string caminho = std::string(ZORVA_SOURCE_DIR "/tests/remittance/") + a.arquivo;
        const std::vector<Codigo> codigos = a.leitor(linhasDe(caminho));
        // Each sample pays boletos or bills: none found is a reader gone wrong.
        EXPECT_FALSE(codigos.empty()) << a.arquivo;
        for (const Codigo& c : codigos)
            EXPECT_TRUE(c.confere(c.texto)) << a.arquivo << " line " << c.linha << ": " << c.texto;
    }
}
