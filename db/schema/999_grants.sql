-- The application's role may use every object of the host's schemas.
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
