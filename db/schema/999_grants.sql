-- The application's role may use every object of the host's schemas, save the
-- session-private tables below.
DO $$
DECLARE s text;
BEGIN
  FOREACH s IN ARRAY ARRAY['zorva','zorva_fin','zorva_mat','zorva_fis','zorva_rh','zorva_pcp',
                           'zorva_ven','zorva_ger','zorva_pec','zorva_acad','zorva_coop'] LOOP
    EXECUTE format('GRANT ALL ON ALL TABLES IN SCHEMA %I TO zorva_user', s);
    EXECUTE format('GRANT ALL ON ALL SEQUENCES IN SCHEMA %I TO zorva_user', s);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO zorva_user', s);
  END LOOP;
END $$;

-- Session-private rows are reached only through their views, which show and
-- change a session's own rows, and the hand-over functions: no application
-- role reads or writes the tables beneath, nor asks for a backend's identity.
REVOKE ALL ON zorva.zorva_session_dados, zorva.clausula_in_dados, zorva_fin.log_remessa_pagfor_dados,
  zorva_fis.inconsistencia_contabilizacao_dados, zorva_fis.inconsistencia_contabil_pendente_dados,
  zorva.sessao_assumida, zorva.sessao_chave, zorva.sessao_token_usado
  FROM zorva_user, PUBLIC;
REVOKE EXECUTE ON FUNCTION zorva.sessao_backend(integer), zorva.sessao_viva(text) FROM zorva_user, PUBLIC;

-- The criteria role (990_criterios.sql): SELECT on what the browse lists read
-- and EXECUTE on the functions their statements call, nothing else.
GRANT USAGE ON SCHEMA zorva, zorva_fin, zorva_mat, zorva_fis, zorva_rh, zorva_pcp,
  zorva_ven, zorva_ger, zorva_pec, zorva_acad, zorva_coop TO zorva_criterio;
GRANT SELECT ON zorva.dual, zorva.exemplo_cadastro TO zorva_criterio;
GRANT EXECUTE ON FUNCTION zorva.sessao_atual(), zorva.pkg_zorva__get_empresa(),
  zorva.pkg_zorva__get_no_insert(), zorva.pkg_zorva__get_no_update(),
  zorva.pkg_zorva__get_no_delete() TO zorva_criterio;

-- The bank register's list (its filter reads the bank and its own account).
GRANT SELECT ON zorva_fin.banco, zorva_fin.conta_corrente TO zorva_criterio;
