object PodgladForm: TPodgladForm
  Caption = 'PodgladForm'
  ClientWidth = 734
  ClientHeight = 480
  Position = poDefault
  WindowState = wsMaximized
  HelpContext = 120
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  OnClose = FormClose
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 734
    Height = 24
    Align = alTop
    object BitBtn1: TBitBtn
      Left = 0
      Top = 0
      Width = 120
      Height = 25
      Caption = '&Drukuj'
      Glyph = 'print'
      TabOrder = 0
      OnClick = btnPrintClick
    end
    object BitBtn2: TBitBtn
      Left = 120
      Top = 0
      Width = 120
      Height = 25
      Caption = '&Poprzednia strona'
      Glyph = 'prior'
      TabOrder = 1
      OnClick = btnPrevPageClick
    end
    object BitBtn3: TBitBtn
      Left = 240
      Top = 0
      Width = 120
      Height = 25
      Caption = '&Następna strona'
      Glyph = 'next'
      Layout = blGlyphRight
      TabOrder = 2
      OnClick = btnNextPageClick
    end
    object BitBtn5: TBitBtn
      Left = 360
      Top = 0
      Width = 120
      Height = 25
      Caption = 'P&owiększ'
      Glyph = 'zoomin'
      TabOrder = 4
      OnClick = btnZoomInClick
    end
    object BitBtn6: TBitBtn
      Left = 480
      Top = 0
      Width = 120
      Height = 25
      Caption = 'Po&mniejsz'
      Glyph = 'zoomout'
      TabOrder = 5
      OnClick = btnZoomOutClick
    end
    object BitBtn4: TBitBtn
      Left = 600
      Top = 0
      Width = 120
      Height = 25
      Caption = '&Wyjście'
      Glyph = 'exit'
      TabOrder = 3
      OnClick = btnCloseClick
    end
  end
  object QRPreview: TQRPreview
    Left = 0
    Top = 24
    Width = 734
    Height = 456
    Align = alClient
    PageNumber = 1
    Zoom = 100
    OnPageAvailable = QRPreviewPageAvailable
  end
end
