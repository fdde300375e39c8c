-- ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO: the inconsistencies that a failed
-- online accounting run of this session recorded. The library empties the list
-- after every failure, so the rows are private to the session (the view shows
-- and deletes only those), as the other work tables of the session are.
CREATE TABLE zorva_fis.inconsistencia_contabilizacao_dados (
  sessao         text NOT NULL DEFAULT zorva.sessao_atual(),
  codigo_empresa numeric(10),
  data           date,
  chave          varchar(60),
  especie        varchar(20),
  documento      varchar(60),
  descricao_erro varchar(4000),
  usuario        varchar(60) DEFAULT current_user,
  data_registro  timestamp DEFAULT clock_timestamp()
);
CREATE INDEX inconsistencia_contabilizacao_sessao ON zorva_fis.inconsistencia_contabilizacao_dados (sessao);
CREATE VIEW zorva_fis.inconsistencia_contabilizacao AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro, usuario, data_registro
    FROM zorva_fis.inconsistencia_contabilizacao_dados
   WHERE sessao = zorva.sessao_atual();

-- What the host's accounting run found before it failed. On the host these
-- live in the accounting package's memory until grava_inconsistencia writes
-- them; here a run (or a test standing in for one) records them with
-- registra_inconsistencia in a statement of its own, before the statement that
-- fails with "CTB_ONLINE".
CREATE TABLE zorva_fis.inconsistencia_contabil_pendente_dados
  (LIKE zorva_fis.inconsistencia_contabilizacao_dados INCLUDING DEFAULTS);
CREATE VIEW zorva_fis.inconsistencia_contabil_pendente AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro, usuario, data_registro
    FROM zorva_fis.inconsistencia_contabil_pendente_dados
   WHERE sessao = zorva.sessao_atual();

CREATE FUNCTION zorva_fis.pkg_inconsistencia_contabil__registra_inconsistencia(
  p_codigo_empresa numeric, p_data date, p_chave text, p_especie text, p_documento text, p_descricao text)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO zorva_fis.inconsistencia_contabil_pendente
    (codigo_empresa, data, chave, especie, documento, descricao_erro)
  VALUES (p_codigo_empresa, p_data, p_chave, p_especie, p_documento, p_descricao)
$$;

-- ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia: writes what the
-- failed run found into the list.
CREATE FUNCTION zorva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO zorva_fis.inconsistencia_contabilizacao
    (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM zorva_fis.inconsistencia_contabil_pendente;
  DELETE FROM zorva_fis.inconsistencia_contabil_pendente;
END $$;

-- ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia: forgets what the run found.
CREATE FUNCTION zorva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE sql AS $$
  DELETE FROM zorva_fis.inconsistencia_contabil_pendente
$$;
