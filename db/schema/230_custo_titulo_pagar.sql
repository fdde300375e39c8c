-- The cost split of a payable title and what its screens read: commitments,
-- their groups and the companies and cost objects they are open to, cost
-- objects and the employees they are granted to, the unified chart's
-- accounts with their cost objects, branches, accounting histories,
-- apportionment tables, incoming invoices with their cost lines, and the
-- host's routines that write a split or find an account. Tables other files
-- may create are only extended here.

ALTER TABLE zorva_fin.custo_titulo_pagar
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo numeric(10),
  ADD COLUMN IF NOT EXISTS observacao          varchar(500),
  ADD COLUMN IF NOT EXISTS id_historico        numeric(10),
  ADD COLUMN IF NOT EXISTS origem              varchar(1);

ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS data_sistema_custo_ne date;
ALTER TABLE zorva_fin.especie_titulo ADD COLUMN IF NOT EXISTS obrigatorio_rateio_custo_pagar numeric(1) DEFAULT 0;
ALTER TABLE zorva_rh.funcionario ADD COLUMN IF NOT EXISTS permite_excluir_distrib_fin numeric(1) DEFAULT 0;

CREATE TABLE IF NOT EXISTS zorva_ger.grupo_empenho (
  codigo_grupo_empenho numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.grupo_empenho
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS tipo      varchar(1);

CREATE TABLE IF NOT EXISTS zorva_ger.empenho (
  codigo_empenho numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.empenho
  ADD COLUMN IF NOT EXISTS descricao               varchar(100),
  ADD COLUMN IF NOT EXISTS ativo                   numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS tipo_empenho_financeiro numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS codigo_grupo_empenho    numeric(10);

CREATE TABLE IF NOT EXISTS zorva_ger.objeto_custo (
  codigo_objeto_custo numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.objeto_custo
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS ativo     numeric(1) DEFAULT 1;

-- A commitment open to a company for a cost object (0: without one), and the
-- account it posts to.
CREATE TABLE IF NOT EXISTS zorva_ger.empenho_conta (
  codigo_empenho      numeric(10) NOT NULL,
  codigo_empresa      numeric(10) NOT NULL,
  codigo_objeto_custo numeric(10) NOT NULL DEFAULT 0
);
ALTER TABLE zorva_ger.empenho_conta ADD COLUMN IF NOT EXISTS conta numeric(15);
CREATE INDEX IF NOT EXISTS empenho_conta_empenho ON zorva_ger.empenho_conta (codigo_empenho, codigo_empresa);

CREATE TABLE IF NOT EXISTS zorva_ger.objeto_custo_funcionario (
  codigo_objeto_custo numeric(10) NOT NULL,
  id_funcionario      numeric(10) NOT NULL,
  PRIMARY KEY (codigo_objeto_custo, id_funcionario)
);

-- Accounts: in the unified chart a commitment's code is the account's CONTA.
CREATE TABLE IF NOT EXISTS zorva_fis.conta_contabil (
  id_conta_contabil numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.conta_contabil
  ADD COLUMN IF NOT EXISTS descricao            varchar(100),
  ADD COLUMN IF NOT EXISTS conta                numeric(15),
  ADD COLUMN IF NOT EXISTS codigo_empresa       numeric(10),
  ADD COLUMN IF NOT EXISTS possui_centro_custo  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_conta_contabil_pai numeric(10);
CREATE INDEX IF NOT EXISTS conta_contabil_conta ON zorva_fis.conta_contabil (conta);

CREATE TABLE IF NOT EXISTS zorva_fis.conta_contabil_objeto_custo (
  codigo_conta_contabil numeric(10) NOT NULL,
  codigo_objeto_custo   numeric(10) NOT NULL,
  PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);

-- A company (CODIGO_EMPRESA_FILIAL) that is a branch of another.
CREATE TABLE IF NOT EXISTS zorva_fis.filial (
  codigo_empresa        numeric(10) NOT NULL,
  codigo_empresa_filial numeric(10) NOT NULL
);

CREATE TABLE IF NOT EXISTS zorva_fis.historico (
  id_historico numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.historico
  ADD COLUMN IF NOT EXISTS codigo_historico numeric(10),
  ADD COLUMN IF NOT EXISTS descricao        varchar(200);

CREATE TABLE IF NOT EXISTS zorva_ger.tabela_rateio (
  id_tabela_rateio numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.tabela_rateio ADD COLUMN IF NOT EXISTS descricao varchar(100);
CREATE TABLE IF NOT EXISTS zorva_ger.tabela_rateio_item (
  id_tabela_rateio_item numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.tabela_rateio_item
  ADD COLUMN IF NOT EXISTS id_tabela_rateio    numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho      numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo numeric(10),
  ADD COLUMN IF NOT EXISTS percentual          numeric(7,4);

CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada (
  sequencial_nota_entrada numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS origem       varchar(1),
  ADD COLUMN IF NOT EXISTS data_entrada date,
  ADD COLUMN IF NOT EXISTS valor_total  numeric(15,2);

-- The invoice's own cost split, which its titles' splits follow.
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada_custo (
  id_nota_entrada_custo numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_mat.nota_entrada_custo
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada numeric(15),
  ADD COLUMN IF NOT EXISTS codigo_empenho          numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo     numeric(10),
  ADD COLUMN IF NOT EXISTS valor                   numeric(15,2);
CREATE INDEX IF NOT EXISTS nota_entrada_custo_nota ON zorva_mat.nota_entrada_custo (sequencial_nota_entrada);

-- Amounts spread over weights: each weight's share of the total, in cents
-- half away from zero, the last one taking what the others left.
CREATE OR REPLACE FUNCTION zorva_fin.rateia_valor(p_total numeric, p_pesos numeric[])
RETURNS numeric[] LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  soma numeric := 0;
  resto numeric := p_total;
  saida numeric[] := '{}';
  i integer;
  parte numeric;
BEGIN
  FOR i IN 1 .. coalesce(array_length(p_pesos, 1), 0) LOOP
    soma := soma + coalesce(p_pesos[i], 0);
  END LOOP;
  FOR i IN 1 .. coalesce(array_length(p_pesos, 1), 0) LOOP
    IF i = array_length(p_pesos, 1) THEN
      parte := resto;
    ELSIF soma = 0 THEN
      parte := 0;
    ELSE
      parte := round(p_total * coalesce(p_pesos[i], 0) / soma, 2);
    END IF;
    resto := resto - parte;
    saida := saida || parte;
  END LOOP;
  RETURN saida;
END $$;

-- The title's split rewritten from its invoice's cost lines, prorated to the
-- title's stored value. Runs in the caller's transaction and commits nothing.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(
  p_sequencial_nota_entrada numeric, p_sequencial_titulo_pagar numeric, p_data_vencimento date)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  linhas record;
  valores numeric[];
  v_valor numeric;
BEGIN
  SELECT valor INTO v_valor FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
  DELETE FROM zorva_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
  SELECT array_agg(valor ORDER BY id_nota_entrada_custo) AS pesos INTO linhas
    FROM zorva_mat.nota_entrada_custo WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF linhas.pesos IS NULL THEN
    RETURN;
  END IF;
  valores := zorva_fin.rateia_valor(coalesce(v_valor, 0), linhas.pesos);
  INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                            codigo_objeto_custo, valor, origem)
  SELECT nextval('zorva_fin.sq_custo_titulo_pagar'), p_sequencial_titulo_pagar, n.codigo_empenho,
         n.codigo_objeto_custo, valores[n.ordem], 'N'
    FROM (SELECT c.*, row_number() OVER (ORDER BY c.id_nota_entrada_custo) AS ordem
            FROM zorva_mat.nota_entrada_custo c WHERE c.sequencial_nota_entrada = p_sequencial_nota_entrada) n
   ORDER BY n.ordem;
END $$;

-- The title's split rewritten from an apportionment table's percentages of
-- the title's stored value. Runs in the caller's transaction.
CREATE OR REPLACE FUNCTION zorva_ger.pkg_tabela_rateio_item__incluir_custo_titulo_pagar(
  p_id_tabela_rateio numeric, p_sequencial_titulo_pagar numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  pesos numeric[];
  valores numeric[];
  v_valor numeric;
BEGIN
  SELECT array_agg(percentual ORDER BY id_tabela_rateio_item) INTO pesos
    FROM zorva_ger.tabela_rateio_item WHERE id_tabela_rateio = p_id_tabela_rateio;
  IF pesos IS NULL THEN
    RETURN;
  END IF;
  SELECT valor INTO v_valor FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
  DELETE FROM zorva_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
  valores := zorva_fin.rateia_valor(coalesce(v_valor, 0), pesos);
  INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                            codigo_objeto_custo, valor)
  SELECT nextval('zorva_fin.sq_custo_titulo_pagar'), p_sequencial_titulo_pagar, i.codigo_empenho,
         nullif(i.codigo_objeto_custo, 0), valores[i.ordem]
    FROM (SELECT t.*, row_number() OVER (ORDER BY t.id_tabela_rateio_item) AS ordem
            FROM zorva_ger.tabela_rateio_item t WHERE t.id_tabela_rateio = p_id_tabela_rateio) i
   ORDER BY i.ordem;
END $$;

-- The account a commitment posts to for a company and cost object (0 or
-- NULL: without one).
CREATE OR REPLACE FUNCTION zorva_fin.procura_conta_empenho(p_empenho numeric, p_empresa numeric, p_objeto numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT ec.conta FROM zorva_ger.empenho_conta ec
   WHERE ec.codigo_empenho = p_empenho AND ec.codigo_empresa = p_empresa
     AND ec.codigo_objeto_custo = coalesce(p_objeto, 0)
   ORDER BY ec.conta LIMIT 1
$$;

CREATE OR REPLACE FUNCTION zorva_fis.pkg_conta_contabil__possui_filhos(p_id_conta_contabil numeric)
RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT count(*)::integer FROM zorva_fis.conta_contabil WHERE id_conta_contabil_pai = p_id_conta_contabil
$$;
