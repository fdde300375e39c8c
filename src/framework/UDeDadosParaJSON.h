#pragma once
// Columns of the host's boleto data mapped to the field names of a
// boleto-registration web service, kept for a request builder. Built when the
// library is loaded and freed when it is unloaded.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon)
        : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI), FTipoDoCampoJSON(ATipoDoCampoJSon)
    {
    }

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetNomeColunaDataSet(const QString& Value) { FNomeColunaDataSet = Value; }
    void SetNomeColunaAPI(const QString& Value) { FNomeColunaAPI = Value; }
    void SetTipoDoCampoJSON(TJSONTipoCampo Value) { FTipoDoCampoJSON = Value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// Unsorted list of keyed lines, each owning its item.
class TMapaJSON {
public:
    void Add(const QString& Chave, std::unique_ptr<TDeDadosParaJSON> Item);
    int Count() const { return int(linhas_.size()); }
    const QString& Strings(int Index) const { return linhas_.at(Index).first; }
    TDeDadosParaJSON* Objects(int Index) const { return linhas_.at(Index).second.get(); }
    // The first line with that key, letter case ignored; -1 when there is none.
    int IndexOf(const QString& Chave) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> linhas_;
};

// Keyed by data-set column: MapaTitulo, MapaImpressao. By the service's field
// name, with items of empty names: MapaCedente, MapaConta, MapaConvenio. Null
// while the unit is not initialised.
extern std::unique_ptr<TMapaJSON> MapaTitulo;
extern std::unique_ptr<TMapaJSON> MapaImpressao;
extern std::unique_ptr<TMapaJSON> MapaCedente;
extern std::unique_ptr<TMapaJSON> MapaConta;
extern std::unique_ptr<TMapaJSON> MapaConvenio;

// The unit's initialization and finalization: the maps are built on the first
// entry and freed on the last exit. The library's load and unload call them.
void InicializaUDeDadosParaJSON();
void FinalizaUDeDadosParaJSON();
