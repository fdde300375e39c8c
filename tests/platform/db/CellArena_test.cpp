// The blocks a data set's rows take their cells from: every cell aligned and
// apart from the others, blocks reused after a reset, and rows that live
// through deletes, inserts between them, reverted updates and a reopening;
// and the large-memory allocator beneath them.
#include "platform/db/CellArena.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(BlocosDeCelulas, AlinhadosSemSobreposicaoEReusadosAposReset)
{
    CellArena arena;
    struct Pedido {
        std::size_t bytes, alinhamento;
    };
    // Small and large requests, beyond the first block and beyond the largest.
    const Pedido pedidos[] = {{1, 1}, {896, 16}, {24, 8}, {100000, 64}, {3, 2}, {40u << 20, 16}, {512, 32}};
    std::vector<std::pair<char*, std::size_t>> dados;
    for (int volta = 0; volta < 300; ++volta)
        for (const Pedido& p : pedidos) {
            if (p.bytes > (1u << 20) && volta > 0)
                continue;
            auto* q = static_cast<char*>(arena.allocate(p.bytes, p.alinhamento));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(q) % p.alinhamento, 0u) << p.bytes;
            std::memset(q, int(dados.size() % 251), p.bytes);
            dados.emplace_back(q, p.bytes);
        }
    for (size_t i = 0; i < dados.size(); ++i)
        for (std::size_t b = 0; b < dados[i].second; b += 97)
            ASSERT_EQ(static_cast<unsigned char>(dados[i].first[b]), i % 251) << "pedido " << i;
    void* primeiro = dados.front().first;
    arena.Reset();
    EXPECT_EQ(arena.allocate(1, 1), primeiro);
}

std::unique_ptr<TMemDataSet> Conjunto()
{
    auto m = std::make_unique<TMemDataSet>();
    m->AddFieldDef("NOME", TFieldType::String, 20);
    m->AddFieldDef("N", TFieldType::LargeInt);
    m->Open();
    return m;
}

QString Nome(int n) { return QStringLiteral("LINHA %1").arg(n); }

void Acrescenta(TMemDataSet& m, int de, int ate)
{
    m.DisableControls();
    TNewRecord registro(m);
    for (int n = de; n <= ate; ++n) {
        registro.Begin();
        registro.SetValue(0, Nome(n));
        registro.SetValue(1, Variant::fromValue<qlonglong>(n));
        registro.Post();
    }
    m.EnableControls();
}

std::vector<qlonglong> Numeros(TMemDataSet& m)
{
    std::vector<qlonglong> r;
    for (m.First(); !m.Eof(); m.Next()) {
        EXPECT_EQ(m.FieldByName("NOME")->AsString(), Nome(int(m.FieldByName("N")->AsInteger())));
        r.push_back(m.FieldByName("N")->AsInteger());
    }
    return r;
}

TEST(BlocosDeCelulas, LinhasEmMassaResistemAEdicoesEAReabertura)
{
    auto m = Conjunto();
    m->SetCachedUpdates(true);
    Acrescenta(*m, 1, 5000);
    m->ApplyUpdates();
    m->CommitUpdates();
    // A record inserted among them, one deleted and brought back, one edited.
    m->SetRecNo(10);
    m->Insert();
    m->FieldByName("NOME")->SetAsString(Nome(0));
    m->FieldByName("N")->SetAsInteger(0);
    m->Post();
    m->SetRecNo(20);
    m->Delete();
    m->SetRecNo(30);
    m->Edit();
    m->FieldByName("NOME")->SetAsString(Nome(-30));
    m->FieldByName("N")->SetAsInteger(-30);
    m->Post();
    std::vector<qlonglong> esperado;
    for (int n = 1; n <= 5000; ++n)
        if (n != 19)
            esperado.push_back(n);
    esperado.insert(esperado.begin() + 9, 0);
    esperado[29] = -30;
    EXPECT_EQ(Numeros(*m), esperado);
    m->CancelUpdates();
    esperado.clear();
    for (int n = 1; n <= 5000; ++n)
        esperado.push_back(n);
    EXPECT_EQ(Numeros(*m), esperado);

    // Reopened, the rows that follow take the same blocks and hold their own values.
    m->Close();
    m->Open();
    Acrescenta(*m, 7001, 9000);
    esperado.clear();
    for (int n = 7001; n <= 9000; ++n)
        esperado.push_back(n);
    EXPECT_EQ(Numeros(*m), esperado);
}

// A vector on the large-memory allocator keeps its values as it grows from the
// heap into a mapping of its own and back (a copy, a shrink), the mapping
// starting on a large page.
TEST(MemoriaGrande, VetorQueCresceAlemDoHeapEVolta)
{
    std::vector<std::uint32_t, BigAllocator<std::uint32_t>> v;
    const std::uint32_t n = 3u << 20;  // 12 MB
    for (std::uint32_t i = 0; i < n; ++i)
        v.push_back(i * 2654435761u);
    ASSERT_GE(v.capacity() * sizeof(std::uint32_t), bigmemory::kOwnMapping);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % (std::uintptr_t(2) << 20), 0u);
    const auto copia = v;
    v.resize(1000);
    v.shrink_to_fit();
    EXPECT_LT(v.capacity() * sizeof(std::uint32_t), bigmemory::kOwnMapping);
    for (std::uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(v[i], i * 2654435761u);
    ASSERT_EQ(copia.size(), n);
    for (std::uint32_t i = 0; i < n; i += 4099)
        ASSERT_EQ(copia[i], i * 2654435761u);
    EXPECT_EQ(copia.back(), (n - 1) * 2654435761u);
}

// A range let go of serves the next allocation that fits, and pieces cut
// from it hold what each owner writes, apart from one another.
TEST(MemoriaGrande, FaixaLiberadaServeAsProximas)
{
    constexpr std::size_t mb = std::size_t(1) << 20;
    // Larger than anything this program held before, so that only this
    // range can serve an allocation of its size.
    const std::size_t grande = 96 * mb;
    auto* x = static_cast<unsigned char*>(bigmemory::Allocate(grande));
    for (std::size_t i = 0; i < grande; i += 4096)
        x[i] = 0xAB;
    bigmemory::Free(x, grande);
    auto* y = static_cast<unsigned char*>(bigmemory::Allocate(grande));
    EXPECT_TRUE(y < x + grande && x < y + grande) << "a faixa liberada nao foi reusada";
    bigmemory::Free(y, grande);

    // Pieces of several sizes, every other one let go of and taken again in
    // turn: those that stay keep their bytes, none overlaps another.
    struct Pedaco {
        unsigned char* p;
        std::size_t n;
        unsigned semente;
    };
    const std::size_t tamanhos[] = {mb, 3 * mb + 17, 5 * mb, 8 * mb, 2 * mb, 700 * 1024};
    std::vector<Pedaco> vivos;
    unsigned proxima = 1;
    auto confere = [&] {
        for (std::size_t a = 0; a < vivos.size(); ++a) {
            const Pedaco& v = vivos[a];
            for (std::size_t i = 0; i < v.n; i += 997)
                ASSERT_EQ(v.p[i], static_cast<unsigned char>(v.semente * 31 + i)) << "pedaco " << v.semente << " byte " << i;
            for (std::size_t b = a + 1; b < vivos.size(); ++b)
                ASSERT_FALSE(v.p < vivos[b].p + vivos[b].n && vivos[b].p < v.p + v.n);
        }
    };
    for (int volta = 0; volta < 3; ++volta) {
        for (std::size_t n : tamanhos) {
            Pedaco v{static_cast<unsigned char*>(bigmemory::Allocate(n)), n, proxima++};
            for (std::size_t i = 0; i < n; ++i)
                v.p[i] = static_cast<unsigned char>(v.semente * 31 + i);
            vivos.push_back(v);
        }
        confere();
        std::vector<Pedaco> ficam;
        for (std::size_t a = 0; a < vivos.size(); ++a)
            if (a % 2)
                bigmemory::Free(vivos[a].p, vivos[a].n);
            else
                ficam.push_back(vivos[a]);
        vivos = ficam;
        confere();
    }
    for (const Pedaco& v : vivos)
        bigmemory::Free(v.p, v.n);
}

}  // namespace
