object MainWin: TMainWin
  Caption = 'Obliczanie cyfry kontrolnej dla kodów EAN'
  BorderStyle = bsDialog
  ClientWidth = 360
  ClientHeight = 437
  Position = poScreenCenter
  HelpContext = 100
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  object TypKoduCB: TRadioGroup
    Left = 8
    Top = 4
    Width = 344
    Height = 46
    Caption = ' Długość kodu '
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    Columns = 4
    Items = ('8' '13' '14' '18')
    ItemIndex = 1
    TabOrder = 0
    OnClick = TypKoduCBClick
  end
  object Label2: TLabel
    Left = 8
    Top = 61
    Caption = 'Zakres od:'
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object Label3: TLabel
    Left = 8
    Top = 109
    Caption = 'Zakres do:'
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object BitBtn1: TBitBtn
    Left = 244
    Top = 174
    Width = 108
    Height = 40
    Caption = 'Generuj'
    Glyph = 'run'
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 4
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 244
    Top = 220
    Width = 108
    Height = 28
    Caption = 'Zapisz'
    Glyph = 'save'
    Enabled = False
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 5
    OnClick = BitBtn2Click
  end
  object BitBtn3: TBitBtn
    Left = 244
    Top = 254
    Width = 108
    Height = 28
    Caption = 'Drukuj'
    Glyph = 'print'
    Enabled = False
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 6
    OnClick = BitBtn3Click
  end
  object SD1: TSaveDialog
    DefaultExt = 'csv'
    Filter = 'Pliki tekstowe - format CSV|*.csv'
    Options = [ofOverwritePrompt, ofCreatePrompt, ofHideReadOnly]
    Title = 'Zapis kodów'
  end
  object Code1: TMaskEdit
    Left = 96
    Top = 57
    Width = 140
    Height = 22
    EditMask = '999 999999999;1;_'
    Text = '590'
    TabOrder = 1
    OnExit = Code1Exit
  end
  object Code2: TMaskEdit
    Left = 96
    Top = 105
    Width = 140
    Height = 22
    EditMask = '999 999999999;1;_'
    Text = '590'
    TabOrder = 2
  end
  object ListaKodow: TStringGrid
    Left = 8
    Top = 140
    Width = 228
    Height = 198
    ColCount = 1
    DefaultColWidth = 200
    FixedCols = 0
    RowCount = 2
    FixedRows = 1
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goRowSelect]
    ScrollBars = ssVertical
    Font.Name = 'MS Sans Serif'
    Font.Height = -13
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 7
    OnDrawCell = ListaKodowDrawCell
    OnKeyDown = ListaKodowKeyDown
  end
  object PB1: TProgressBar
    Left = 8
    Top = 85
    Width = 344
    Height = 14
    Min = 0
    Max = 100
    Visible = False
    TabOrder = 8
  end
  object Code3: TMaskEdit
    Left = 8
    Top = 370
    Width = 76
    Height = 24
    EditMask = '99 9999;1;_'
    Text = '27'
    TabOrder = 9
  end
  object Code3a: TEdit
    Left = 86
    Top = 370
    Width = 30
    Height = 24
    Font.Name = 'MS Sans Serif'
    Font.Height = -13
    Font.Style = [fsBold]
    Font.Color = clRed
    TabOrder = 10
    OnEnter = Code3aEnter
  end
  object Code4: TMaskEdit
    Left = 120
    Top = 370
    Width = 64
    Height = 24
    EditMask = '99999;1;_'
    Text = ''
    TabOrder = 11
    OnExit = Code4Exit
  end
  object Code4a: TEdit
    Left = 186
    Top = 370
    Width = 30
    Height = 24
    Font.Name = 'MS Sans Serif'
    Font.Height = -13
    Font.Style = [fsBold]
    Font.Color = clRed
    TabOrder = 12
    OnEnter = Code4aEnter
  end
  object Label1: TLabel
    Left = 8
    Top = 350
    Caption = 'Kod EAN dla towarów o zmiennej ilości:'
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object BitBtn5: TBitBtn
    Left = 244
    Top = 368
    Width = 108
    Height = 28
    Caption = 'Dodaj kod'
    Glyph = 'add'
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 13
    OnClick = BitBtn5Click
  end
  object BitBtn4: TBitBtn
    Left = 244
    Top = 140
    Width = 108
    Height = 28
    Caption = 'Nowa lista'
    Glyph = 'new'
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 3
    OnClick = BitBtn4Click
  end
  object BitBtn6: TBitBtn
    Left = 244
    Top = 403
    Width = 108
    Height = 28
    Caption = 'Wyjście'
    Glyph = 'exit'
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 15
    OnClick = BitBtn6Click
  end
  object BitBtn7: TBitBtn
    Left = 8
    Top = 403
    Width = 120
    Height = 28
    Caption = 'Pomoc - F1'
    Kind = bkHelp
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 14
    OnClick = BitBtn7Click
  end
end
