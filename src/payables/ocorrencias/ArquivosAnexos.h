#pragma once
// What an attachment's bytes may do on this machine. A stored file is never
// handed to whatever program its type names: only the types of the setting
// (ZORVA.CONFIG_ZORVA.TIPOS_ANEXO_ABRIR) open in the desktop's viewer, written
// without execute permission; every other type is only offered for
// "Salvar como…". Each opening gets a sub-folder of its own inside an
// owner-only folder of this library session, so two attachments of one name
// never meet; the session's folder goes at LibExit, and at start the folders
// of sessions no longer running are removed (a session holds a lock on its
// folder while it lives). Files above the size setting
// (TAMANHO_MAXIMO_ANEXO_MB) are refused before they are read.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The stored name reduced to a safe name part: no folder, no control or
// shell-special characters, no leading dot, at most 120 characters.
QString NomeSeguroAnexo(const QString& NomeArquivo);

// The types that open directly (lower case, without the dot), from the
// setting's text ("pdf;png;jpg"), or the default list when it is empty.
QStringList TiposAnexoAbrir(const QString& Configuracao);
bool AbreDireto(const QString& NomeArquivo, const QStringList& Tipos);

// The size limit in MB (the setting, 20 when empty or not a positive number).
int LimiteAnexoMb(const QString& Configuracao);
// "Arquivo maior que N MB não pode ser anexado!" when the file is above the
// limit, a refusal too when it is no regular file (a folder, a FIFO, a
// device), else nothing (the file is not read for this).
std::optional<QString> RecusaTamanhoAnexo(const QString& Caminho, int LimiteMb);
// The bytes of a file to attach, read from what was opened: refused (the
// message raised) when it is no regular file or holds more than the limit,
// whatever its size said before; never more than the limit is read.
QByteArray LeArquivoAnexo(const QString& Caminho, int LimiteMb);

// The folder of this library session (made on first use, owner-only). The
// base folder is checked as opened (no link followed, a folder of this user
// that no one else may write) before anything under it is touched.
QString PastaSessaoAnexos();
// Removes this session's folder (LibExit).
void RemovePastaSessaoAnexos();
// Removes the folders of sessions that no longer run (the library's start).
void LimpaPastasAnexosAbandonadas();
// The folder that holds every session's folder (tests).
QString PastaBaseAnexos();

// What opens a written file in the desktop's viewer; tests replace it.
using AbridorAnexo = std::function<bool(const QString& Caminho)>;
void DefineAbridorAnexo(AbridorAnexo Abridor);

// Writes the contents and opens them when the type is allowed, else asks
// where to save them ("Salvar como…"). Returns the path written, empty when
// nothing was (save cancelled).
QString AbreOuSalvaAnexo(const QString& NomeArquivo, const QByteArray& Conteudo);
