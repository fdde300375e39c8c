// The faster npm peer of the comparison: @banco-br/nodejs-cnab reading a
// CNAB 240 return file, each line by the layout of its record through the
// library's own line parser (makeLine), each layout read once and kept (the
// library's parseRemessaCnab reads a layout again for every line it parses),
// into one object a line. Run by bench/pares/compara.sh as a whole process:
//   node retorno_nodejs_cnab.js PASTA_DO_PAR ARQUIVO
const fs = require('fs');
const path = require('path');
const pasta = process.argv[2];
const arquivo = process.argv[3];
const utils = require(path.join(pasta, 'node_modules/@banco-br/nodejs-cnab/dist/lib/utils'));
// The generic CNAB 240 layouts, by the record type (column 8).
const yaml = path.join(pasta, 'node_modules/@banco-br/cnab_yaml/cnab240/generic');
const leiaute = {};
for (const [tipo, nome] of [['0', 'header_arquivo'], ['1', 'header_lote'], ['3', 'retorno/detalhe_segmento_a'],
                            ['5', 'trailer_lote'], ['9', 'trailer_arquivo']])
  leiaute[tipo] = utils.readYaml(path.join(yaml, nome + '.yml'));
const texto = fs.readFileSync(arquivo, 'latin1');
const registros = [];
for (const l of texto.split('\n')) {
  const linha = l.endsWith('\r') ? l.slice(0, -1) : l;
  if (!linha) continue;
  registros.push(utils.makeLine(leiaute[linha[7]] || leiaute['3'], linha));
}
console.log(`${registros.length} registros`);
