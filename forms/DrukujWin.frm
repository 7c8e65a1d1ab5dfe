object DrukujWin: TDrukujWin
  Caption = 'Drukowanie kodów EAN'
  BorderStyle = bsSizeToolWin
  ClientWidth = 375
  ClientHeight = 80
  Position = poScreenCenter
  HelpContext = 110
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  object BitBtn1: TBitBtn
    Left = 56
    Top = 48
    Width = 120
    Height = 25
    Caption = 'Podgląd wydruku'
    Glyph = 'preview'
    Default = True
    TabOrder = 0
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 200
    Top = 48
    Width = 120
    Height = 25
    Caption = 'Anuluj'
    Kind = bkCancel
    TabOrder = 1
  end
  object PostGR: TCheckBox
    Left = 8
    Top = 16
    Width = 249
    Height = 17
    Caption = 'Drukuj kody w postaci graficznej'
    Font.Name = 'MS Sans Serif'
    Font.Height = -13
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 2
  end
end
