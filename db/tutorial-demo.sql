-- Demonstration pages of the Manual window for the tutorial database.
-- THIS FILE IS LATIN-1 (ISO-8859-1): subjects and texts carry Portuguese accents
-- exactly as the program stores and looks them up. Line breaks inside a page are
-- carriage return + line feed, written with ASCII_CHAR(13) || ASCII_CHAR(10).

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('GERAL', 1,
  'Bem-vindo ao Cadastro de Homeopáticos.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Este módulo do sistema MIRANTEX mantém as matérias-primas homeopáticas da farmácia: código, descrição, unidades, custo, fornecedor padrão, sinônimos e os lotes de cada dinamização nas escalas CH, D, LM e FC/K.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Clique com o botão direito sobre qualquer campo e escolha "Ajuda" para ler a página do manual daquele campo.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('GERAL', 2,
  'Identificação: antes de usar o cadastro, informe seu nome e sua senha. O sistema reserva a sua estação de trabalho enquanto o cadastro estiver aberto.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Para sair, use o botão Fechar ou a tecla Esc.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('GERAL', 3,
  'Dica: as alterações são gravadas no servidor assim que o registro é confirmado. Outras estações só veem as mudanças quando atualizam a tela.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('NAVEGADOR', 1,
  'O navegador fica acima dos campos do componente. Da esquerda para a direita os botões são:' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Primeiro, Anterior, Próximo e Último: movem entre os componentes, em ordem alfabética de descrição.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Incluir (+): cria um componente novo com o próximo código livre.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Excluir (-): apaga o componente atual e os seus sinônimos.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('NAVEGADOR', 2,
  'Editar: libera os campos para alteração.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Gravar (v): confirma a inclusão ou a alteração e grava no servidor.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Cancelar (x): desfaz o que foi digitado desde o início da edição.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Atualizar: relê os componentes do servidor, mostrando o que outras estações gravaram.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('UNIDADE', 1,
  'Unidade de estoque: é a unidade em que o componente é controlado no estoque e nas fórmulas.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Para os homeopáticos o padrão é gts (gotas). As opções da lista vêm da tabela de unidades do sistema.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('UNIDADE', 2,
  'Para incluir uma unidade que não aparece na lista, peça ao responsável pelo módulo Tabelas do MIRANTEX.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('UNIDADE VENDA', 1,
  'Unidade de venda: é a unidade usada no balcão e na requisição. Normalmente é igual à unidade de estoque (gts).' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Se o componente é vendido em ml, escolha ml: o sistema converte pela quantidade de gotas por ml definida na configuração.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('UNIDADE VENDA', 2,
  'Atenção: trocar a unidade de venda de um componente já usado em fórmulas muda o cálculo do preço das próximas fórmulas.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS', 1,
  'Tela de cadastro dos componentes. Na parte de cima ficam os dados do componente. Na parte de baixo, as quatro grades de lotes por escala (D, CH, LM e FC/K).' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Os botões Pesquisar, Sinônimos, Ficha Técnica, Tabela e Fechar ficam no rodapé.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('MATÉRIAS PRIMAS HOMEOPÁTICAS - CAMPO DESCRIÇÃO', 1,
  'Descrição: nome do componente, com até 70 caracteres.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Ao gravar, o nome é padronizado: primeira letra maiúscula, as demais minúsculas e sem acentos (por exemplo ARNICA MONTANA fica Arnica montana).' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Para vitaminas a letra após a palavra Vitamina fica maiúscula: Vitamina C.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('MATÉRIAS PRIMAS HOMEOPÁTICAS - CAMPO DESCRIÇÃO', 2,
  'Se existir uma descrição padrão igual na tabela DCB, o código DCB é preenchido ao sair do campo.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Dê um duplo clique no rótulo Descrição para consultar as descrições padrão.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('CÓDIGO', 1,
  'Código: número do componente, criado automaticamente na inclusão (o maior código existente mais um, com seis dígitos). Não pode ser alterado.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('CUSTO UNITÁRIO R$', 1,
  'Custo unitário em reais por unidade de estoque. Informe o custo da última compra dividido pela quantidade comprada.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'O custo é usado no cálculo do preço de venda das fórmulas.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('PESQUISAR', 1,
  'Pesquisar: digite o começo do nome do componente ou de um dos seus sinônimos e tecle Enter.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Se houver apenas um componente, ele é mostrado. Se houver vários, escolha na lista das opções mais próximas.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('SINÔNIMOS', 1,
  'Sinônimos: outros nomes pelos quais o componente é conhecido (por exemplo Beladona para Belladonna).' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'A pesquisa encontra o componente também pelos sinônimos. Um sinônimo não pode ser igual ao nome de outro componente.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('FICHA TÉCNICA', 1,
  'Ficha técnica: texto livre com a origem, o preparo, o teor alcoólico e os cuidados de conservação do componente.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Clique em Gravar para guardar o texto no cadastro.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('TABELA', 1,
  'Tabela: mostra todos os componentes homeopáticos em uma grade, com código, descrição, unidade, custo e validade.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Use-a para conferir o cadastro inteiro de uma vez.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('IDENTIFICAÇÃO DO USUÁRIO', 1,
  'Informe seu nome de usuário e sua senha do sistema MIRANTEX e tecle Enter ou clique em OK.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Letras minúsculas são aceitas: o sistema as converte para maiúsculas.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Se aparecer a mensagem de usuário não autorizado, peça ao administrador a liberação do acesso a este módulo.');

INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('FECHAR - Cad. Matérias Primas', 1,
  'O botão Fechar (ou a tecla Esc) encerra o cadastro.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Antes de fechar, o sistema apaga as linhas de lotes que ficaram sem dinamização informada.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('MAT. PRIMAS HOMEOP. - DESCRIÇÃO ABREV/FORMAT', 1,
  'Descrição abreviada ou formatada: é o nome usado nos rótulos e nas requisições, onde o espaço é curto.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Ao entrar no campo vazio, o sistema sugere a própria descrição do componente.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('DIVISOR DE UNIDADE', 1,
  'Fornecedor padrão: o fornecedor que o sistema propõe nas compras deste componente.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'O nome digitado é conferido com o cadastro de fornecedores; se não for encontrado, escolha-o na lista.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('ESTOQUE MÍNIMO', 1,
  'Potência mínima CH: a menor dinamização na escala CH em que o componente pode ser manipulado.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('ESTOQUE MÁXIMO', 1,
  'Potência mínima D: a menor dinamização na escala decimal (D) em que o componente pode ser manipulado.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('PESQUISAR DESCRIÇÃO', 1,
  'Digite o começo do nome do componente ou de um dos seus sinônimos e tecle ENTER.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Se houver mais de uma possibilidade, o sistema mostra as opções mais próximas para você escolher.');
INSERT INTO TUTORIAL (ASSUNTO, PAGINA, TEXTO) VALUES ('OPÇÕES MAIS PRÓXIMAS', 1,
  'Estas são as descrições e os sinônimos que começam com o texto digitado.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Dê um duplo clique (ou tecle ENTER) sobre a linha desejada para ir ao componente.');
