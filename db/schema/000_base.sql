-- Host database stand-in: schemas, the session-private tables and the host's
-- packaged routines that the library calls.
--
-- Naming rule for the host's packaged routines: the routine F of package P in
-- schema S (S.P.F on the host) is the function S.p__f here, all in lower case:
-- ZORVA.PKG_ZORVA.SET_EMPRESA is zorva.pkg_zorva__set_empresa.
-- Numeric arguments are declared numeric, so that any number the library binds
-- (whole or fractional) resolves to them.
-- Session state (current company, prohibitions) lives in settings of the
-- session (set_config / current_setting), never in shared tables.

SET client_min_messages = warning;

CREATE SCHEMA IF NOT EXISTS zorva;
CREATE SCHEMA IF NOT EXISTS zorva_fin;
CREATE SCHEMA IF NOT EXISTS zorva_mat;
CREATE SCHEMA IF NOT EXISTS zorva_fis;
CREATE SCHEMA IF NOT EXISTS zorva_rh;
CREATE SCHEMA IF NOT EXISTS zorva_pcp;
CREATE SCHEMA IF NOT EXISTS zorva_ven;
CREATE SCHEMA IF NOT EXISTS zorva_ger;
CREATE SCHEMA IF NOT EXISTS zorva_pec;
CREATE SCHEMA IF NOT EXISTS zorva_acad;
CREATE SCHEMA IF NOT EXISTS zorva_coop;

-- The application's database role, which the library enables on a connection
-- of its own. Roles belong to the cluster, so it may exist already.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zorva_user') THEN
    CREATE ROLE zorva_user NOLOGIN;
  END IF;
END $$;

-- One-row relation for statements that select an expression.
CREATE TABLE zorva.dual (dummy varchar(1) NOT NULL DEFAULT 'X');
INSERT INTO zorva.dual VALUES ('X');

-- Identifier of a database session: backend process and its start time, so a
-- later session that reuses the process number never sees older rows. It comes
-- from the server alone, never from a setting a session could change, and not
-- from the current role either (SET ROLE changes that, not the session). Read
-- with the owner's rights, since a backend's start shows only to roles that
-- may read its statistics: the owner must be a superuser or hold
-- pg_read_all_stats. Null when no such backend is running.
CREATE FUNCTION zorva.sessao_backend(p_pid integer) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_pid::text || '@' || to_char(backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
    FROM pg_stat_get_activity(p_pid)
$$;
REVOKE EXECUTE ON FUNCTION zorva.sessao_backend(integer) FROM PUBLIC;

-- Backends that took over another session's identity with a token the session
-- handed them (zorva.assume_sessao): each reads and writes as that session.
CREATE TABLE zorva.sessao_assumida (
  backend text PRIMARY KEY,
  sessao  text NOT NULL
);

-- The session whose private rows this backend reads and writes: its own, or the
-- one it took over.
CREATE FUNCTION zorva.sessao_atual() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce((SELECT a.sessao FROM zorva.sessao_assumida a WHERE a.backend = b.chave), b.chave)
    FROM (SELECT zorva.sessao_backend(pg_backend_pid()) AS chave) b
$$;

-- Values the host hands to its plug-ins; rows are private to the session that
-- wrote them (the view shows and deletes only those).
CREATE TABLE zorva.zorva_session_dados (
  sessao  text NOT NULL DEFAULT zorva.sessao_atual(),
  name    varchar(100) NOT NULL,
  c_value varchar(2000),
  n_value numeric
);
CREATE INDEX zorva_session_dados_sessao ON zorva.zorva_session_dados (sessao);
CREATE VIEW zorva.zorva_session AS
  SELECT name, c_value, n_value FROM zorva.zorva_session_dados
   WHERE sessao = zorva.sessao_atual();

-- Membership lists: values per key, private to the session that wrote them.
CREATE TABLE zorva.clausula_in_dados (
  sessao   text NOT NULL DEFAULT zorva.sessao_atual(),
  chave    integer NOT NULL,
  numero   numeric,
  caracter varchar(4000),
  data     timestamp
);
CREATE INDEX clausula_in_dados_sessao ON zorva.clausula_in_dados (sessao, chave);
CREATE VIEW zorva.clausula_in AS
  SELECT chave, numero, caracter, data FROM zorva.clausula_in_dados
   WHERE sessao = zorva.sessao_atual();

-- The one-row system configuration; columns are read by name.
CREATE TABLE zorva.config_zorva (
  validar_cnpj_cpf numeric(1) DEFAULT 0,
  ctb_online       numeric(1) DEFAULT 0
);

-- Companies and entities.
CREATE TABLE zorva_fis.empresa (
  codigo_empresa numeric(10) PRIMARY KEY,
  razao_social   varchar(100),
  nome_fantasia  varchar(60),
  cnpj           varchar(20),
  logotipo       bytea
);
CREATE TABLE zorva_ven.entidade (
  id_entidade numeric(15) PRIMARY KEY,
  nome        varchar(100),
  ativa       numeric(1)
);

-- ZORVA.PKG_ZORVA: current company and the user's prohibitions of the session.
CREATE FUNCTION zorva.pkg_zorva__set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('zorva.empresa', p_empresa::text, false);
END $$;

CREATE FUNCTION zorva.pkg_zorva__get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT NULLIF(current_setting('zorva.empresa', true), '')::numeric
$$;

CREATE FUNCTION zorva.pkg_zorva__set_proibicoes(p_insert numeric, p_update numeric, p_delete numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('zorva.no_insert', COALESCE(p_insert, 0)::text, false);
  PERFORM set_config('zorva.no_update', COALESCE(p_update, 0)::text, false);
  PERFORM set_config('zorva.no_delete', COALESCE(p_delete, 0)::text, false);
END $$;

CREATE FUNCTION zorva.pkg_zorva__get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT NULLIF(current_setting('zorva.no_insert', true), '')::numeric $$;
CREATE FUNCTION zorva.pkg_zorva__get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT NULLIF(current_setting('zorva.no_update', true), '')::numeric $$;
CREATE FUNCTION zorva.pkg_zorva__get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT NULLIF(current_setting('zorva.no_delete', true), '')::numeric $$;

-- ZORVA.SET_NLS_PARAMETERS: the session's national-language settings.
CREATE FUNCTION zorva.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('DateStyle', 'ISO, DMY', false);
  PERFORM set_config('IntervalStyle', 'postgres', false);
END $$;

-- zorva.pkg_erro.mensagem_erro: the user text of a technical error message.
-- Messages the host knows are looked up by the text they contain. Otherwise,
-- when the message starts with the SQLSTATE the library puts in front of a
-- server error ("SQLSTATE 23505: ..."), the text of its class, which never
-- repeats the server's words (they may carry a row's values). Any other
-- message: its first line without the server's severity prefix.
CREATE TABLE zorva.erro_mensagem (
  trecho   varchar(200) PRIMARY KEY,
  mensagem varchar(2000) NOT NULL
);
CREATE FUNCTION zorva.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v text;
  estado text;
BEGIN
  IF p_mensagem IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT mensagem INTO v FROM zorva.erro_mensagem
   WHERE position(trecho IN p_mensagem) > 0
   ORDER BY length(trecho) DESC LIMIT 1;
  IF v IS NOT NULL THEN
    RETURN v;
  END IF;
  estado := substring(p_mensagem FROM '^SQLSTATE ([0-9A-Z]{5}):');
  v := CASE
    WHEN estado = '23505' THEN 'Já existe um registro com estes dados. O valor informado não pode se repetir.'
    WHEN estado = '23503' THEN 'O registro está ligado a outros dados: ele se refere a um cadastro que não existe, ou outros registros dependem dele e ele não pode ser excluído.'
    WHEN estado = '23502' THEN 'Um campo obrigatório não foi preenchido.'
    WHEN estado = '23514' THEN 'Um valor informado não é aceito pelas regras do cadastro. Verifique os campos.'
    WHEN estado LIKE '23%' THEN 'Os dados informados violam uma regra de integridade do cadastro.'
    WHEN estado = '22012' THEN 'Divisão por zero no cálculo.'
    WHEN estado = '22001' THEN 'Um texto informado é maior do que o campo permite.'
    WHEN estado = '22003' THEN 'Um valor informado está fora do limite permitido para o campo.'
    WHEN estado LIKE '22%' THEN 'Um valor informado é inválido para o campo.'
    WHEN estado = '42601' THEN 'Erro de sintaxe no critério. Verifique o texto do critério de seleção.'
    WHEN estado = '42501' THEN 'O usuário não tem permissão para esta operação.'
    WHEN estado LIKE '42%' THEN 'O critério de seleção se refere a uma coluna, tabela ou função que não existe, ou compara tipos diferentes. Verifique o texto do critério.'
    WHEN estado LIKE '08%' THEN 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.'
    WHEN estado = '55P03' THEN 'O registro está bloqueado por outro usuário. Tente novamente em instantes.'
    WHEN estado LIKE '40%' THEN 'A operação conflitou com a de outro usuário e foi desfeita. Tente novamente.'
    WHEN estado = '57014' THEN 'O critério do filtro excedeu o tempo limite. Restrinja o critério e tente novamente.'
  END;
  IF v IS NOT NULL THEN
    RETURN v;
  END IF;
  v := split_part(p_mensagem, E'\n', 1);
  v := regexp_replace(v, '^SQLSTATE [0-9A-Z]{5}:\s*', '');
  v := regexp_replace(v, '^(ERRO|ERROR|FATAL|PANIC):\s+', '');
  RETURN v;
END $$;

-- ZORVA_FIN.PKG_TITULO_PAGAR.LiberacaoVencimentoPagar: 1 when the short due
-- date of that title was released for that user, else 0.
CREATE TABLE zorva_fin.liberacao_vencimento (
  codigo_empresa    numeric(10) NOT NULL,
  codigo_fornecedor numeric(10) NOT NULL,
  numero_titulo     varchar(30) NOT NULL,
  usuario_liberado  varchar(60) NOT NULL,
  data_vencimento   date NOT NULL
);
CREATE FUNCTION zorva_fin.pkg_titulo_pagar__liberacaovencimentopagar(
  p_codigo_empresa numeric, p_codigo_fornecedor numeric, p_numero_titulo text,
  p_usuario_liberado text, p_data_vencimento timestamp) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (
    SELECT 1 FROM zorva_fin.liberacao_vencimento
     WHERE codigo_empresa = p_codigo_empresa
       AND codigo_fornecedor = p_codigo_fornecedor
       AND numero_titulo = p_numero_titulo
       AND upper(usuario_liberado) = upper(p_usuario_liberado)
       AND data_vencimento = p_data_vencimento::date) THEN 1 ELSE 0 END
$$;

GRANT USAGE ON SCHEMA zorva, zorva_fin, zorva_mat, zorva_fis, zorva_rh, zorva_pcp,
  zorva_ven, zorva_ger, zorva_pec, zorva_acad, zorva_coop TO zorva_user;
